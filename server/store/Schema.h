#pragma once

#include <string>

namespace tbserver {

// The tables both backends keep, written for one backend: they differ only in how a column counts up by itself.
// `serialColumn` is that column's declaration ("INTEGER PRIMARY KEY AUTOINCREMENT" or an identity column).
std::string SchemaStatements(const std::string& serialColumn);

}  // namespace tbserver
