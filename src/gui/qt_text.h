#pragma once
// Text at the Qt boundary: the core speaks Windows-1252 bytes with CR LF line ends, the
// widgets speak Unicode with bare line feeds. Every conversion goes through here so the
// slashed zero and the other high characters cross the same way in both directions.

#include <QString>
#include <string>
#include <string_view>

namespace keybook::qt {

// Single-line text; a CR LF pair (message box texts use them) becomes a line feed.
QString fromCp1252(std::string_view bytes);
// Characters Windows-1252 cannot hold become '?'; line feeds are kept as they are.
std::string toCp1252(const QString& text);
// Multi-line boxes hold the lines with CR LF, as the core built them.
std::string toCp1252MultiLine(const QString& text);

}  // namespace keybook::qt
