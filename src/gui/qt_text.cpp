/*
 * Converts between Windows-1252 bytes and QString one character at a time through the cp1252
 * tables, dropping the CR of each CR LF pair on the way in and adding it back for multi-line text
 * on the way out.
 */
#include "gui/qt_text.h"

#include <QList>

#include "logbook/cp1252.h"

namespace keybook::qt {

QString fromCp1252(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Only a CR followed by LF is skipped; a lone CR is converted like any other byte.
        if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        const char32_t cp = cp1252ToUnicode(byte);
        out += QString::fromUcs4(&cp, 1);
    }
    return out;
}

std::string toCp1252(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (char32_t cp : text.toUcs4()) {
        const std::optional<unsigned char> byte = unicodeToCp1252(cp);
        out += static_cast<char>(byte ? *byte : '?');
    }
    return out;
}

std::string toCp1252MultiLine(const QString& text) {
    std::string out;
    for (char c : toCp1252(text)) {
        // A line feed gets a carriage return before it, so two lines joined by LF come out joined
        // by CR LF.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace keybook::qt
