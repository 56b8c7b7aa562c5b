-- The catalogue of a new ledger: one AAATBN row per data table and one AAATST
-- structure row per column. The program reads the shape of every data table
-- from here and creates the data tables itself.
-- KT "nchar" or "varchar" makes a character column cut to LN characters; any
-- other KT is a numeric column written into CREATE TABLE as it stands.
-- DPW is the column's width in the grid, in characters.

create table AAATBN (
  CNT  Integer,
  BID  Integer,
  TBID Integer,
  SKB  nchar(4),
  TNAM nchar(14),
  TYO  nchar(40)
);

create table AAATST (
  CNT  Integer,
  BID  Integer,
  TBID Integer,
  CID  Integer,
  CNAM nchar(14),
  KT   nchar(10),
  LN   Integer,
  DPW  Integer
);

insert into AAATBN (CNT, BID, TBID, SKB, TNAM, TYO) values
  (1, 1, 1, 'KZ', 'AKZDTY', '口座明細'),
  (2, 1, 2, 'KZ', 'AKZLST', '口座リスト'),
  (3, 1, 3, 'KZ', 'AKZGIO', '現金出納表'),
  (4, 1, 4, 'KZ', 'LKSZ',   '口座残高表');

insert into AAATST (CNT, BID, TBID, CID, CNAM, KT, LN, DPW) values
  (1, 1, 1, 1, 'CNT', 'Integer', NULL,  6),
  (2, 1, 1, 2, 'KID', 'Integer', NULL,  4),
  (3, 1, 1, 3, 'DT',  'nchar',   10,   10),
  (4, 1, 1, 4, 'KB',  'Integer', NULL,  4),
  (5, 1, 1, 5, 'HG',  'Integer', NULL, 10),
  (6, 1, 1, 6, 'UG',  'Integer', NULL, 10),
  (7, 1, 1, 7, 'ZG',  'Integer', NULL, 11),
  (8, 1, 1, 8, 'TYO', 'nchar',   60,   20),

  (1, 1, 2, 1, 'KID',  'Integer', NULL,  4),
  (2, 1, 2, 2, 'SD',   'Integer', NULL,  4),
  (3, 1, 2, 3, 'SYU',  'nchar',   10,    6),
  (4, 1, 2, 4, 'KNAM', 'nchar',   40,   20),
  (5, 1, 2, 5, 'TNO',  'nchar',   10,    8),
  (6, 1, 2, 6, 'KZNO', 'nchar',   20,   10),
  (7, 1, 2, 7, 'BKO',  'nchar',   60,   20),

  (1, 1, 3, 1, 'CNT', 'Integer', NULL,  6),
  (2, 1, 3, 2, 'DT',  'nchar',   10,   10),
  (3, 1, 3, 3, 'SG',  'Integer', NULL, 10),
  (4, 1, 3, 4, 'NG',  'Integer', NULL, 10),
  (5, 1, 3, 5, 'ZG',  'Integer', NULL, 11),
  (6, 1, 3, 6, 'TYO', 'nchar',   60,   20),

  (1, 1, 4, 1, 'SD',   'Integer', NULL,  4),
  (2, 1, 4, 2, 'KID',  'Integer', NULL,  4),
  (3, 1, 4, 3, 'KNAM', 'nchar',   40,   20),
  (4, 1, 4, 4, 'TDT',  'nchar',   10,   10),
  (5, 1, 4, 5, 'ZG',   'Integer', NULL, 11),
  (6, 1, 4, 6, 'TYO',  'nchar',   60,   20),
  (7, 1, 4, 7, 'SDT',  'nchar',   10,   10);
