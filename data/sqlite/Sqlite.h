#pragma once

// The engine as a whole: the connection, its statements and transactions,
// the values they carry and the errors they report.
#include "Connection.h"
#include "EngineError.h"
#include "FileGuard.h"
#include "Statement.h"
#include "Transaction.h"
#include "Value.h"
