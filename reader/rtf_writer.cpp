#include "reader/rtf_writer.h"

#include "reader/cp1251.h"

namespace {

void appendUnicode(QByteArray &out, char16_t unit)
{
    // \uN takes a signed 16-bit number; a character past U+FFFF goes as its two surrogates.
    out += "\\u";
    out += QByteArray::number(qint16(unit));
    out += '?';
}

void appendHexByte(QByteArray &out, uchar byte)
{
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\'";
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
}

} // namespace

QByteArray plainTextToRtf(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() * 2 + 160);
    out += "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}\r\n";
    out += "{\\*\\generator Velarion;}\\viewkind4\\uc1\\pard\\f0\\fs28 ";
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\n': out += "\\par\r\n"; continue;
        case u'\t': out += "\\tab "; continue;
        case u'\\':
        case u'{':
        case u'}':
            out += '\\';
            out += char(u);
            continue;
        default: break;
        }
        if (u >= 0x20 && u < 0x7F) {
            out += char(u);
        } else if (u < 0x80) {
            appendUnicode(out, u); // control characters would be dropped as markup whitespace
        } else if (const auto byte = cp1251::fromUnicode(c)) {
            appendHexByte(out, *byte);
        } else {
            appendUnicode(out, u);
        }
    }
    // The last paragraph mark ends the document; the reader does not count it as a break.
    out += "\\par\r\n}\r\n";
    return out;
}
