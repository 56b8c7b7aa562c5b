#pragma once

class Connection;
struct BuiltStatement;

// The rows the select gives, counted by the engine without reading them: an
// export's progress runs against it, and an import's question tells how many
// rows the file replaces.
int rowCount(Connection& db, const BuiltStatement& select);
