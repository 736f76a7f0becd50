/*
 * Builds an XML property list as one growing string. The constructor writes the header, each call
 * appends an indented line, and finish adds the closing tag, so call it once and last. Nothing
 * checks the nesting or that a key precedes each dictionary value; the caller must keep that
 * order.
 */
#include "tools/assetgen/plist_writer.h"

#include <cmath>
#include <cstdio>

namespace assetgen {

// Works one character at a time, so the ampersands it adds are not escaped again.
std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string formatReal(double v) {
    // Such values would print as zero, possibly with a minus sign.
    if (std::fabs(v) < 5e-7) {
        return "0";
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    // Turns "0.500000" into "0.5" and "100.000000" into "100"; the point stops the loop before
    // whole-number zeros.
    while (!s.empty() && s.back() == '0') {
        s.pop_back();
    }
    if (!s.empty() && s.back() == '.') {
        s.pop_back();
    }
    return s;
}

PlistWriter::PlistWriter() {
    out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n";
}

void PlistWriter::indent() {
    out_.append(std::size_t(depth_) * 2, ' ');
}

void PlistWriter::beginDict() {
    indent();
    out_ += "<dict>\n";
    ++depth_;
}

void PlistWriter::endDict() {
    // Lowered first, to line up with the opening tag. It needs a matching beginDict.
    --depth_;
    indent();
    out_ += "</dict>\n";
}

void PlistWriter::beginArray() {
    indent();
    out_ += "<array>\n";
    ++depth_;
}

void PlistWriter::endArray() {
    --depth_;
    indent();
    out_ += "</array>\n";
}

void PlistWriter::key(const std::string& k) {
    indent();
    out_ += "<key>" + xmlEscape(k) + "</key>\n";
}

void PlistWriter::string(const std::string& v) {
    indent();
    out_ += "<string>" + xmlEscape(v) + "</string>\n";
}

void PlistWriter::integer(long long v) {
    indent();
    out_ += "<integer>" + std::to_string(v) + "</integer>\n";
}

void PlistWriter::real(double v) {
    indent();
    out_ += "<real>" + formatReal(v) + "</real>\n";
}

void PlistWriter::boolean(bool v) {
    indent();
    out_ += v ? "<true/>\n" : "<false/>\n";
}

std::string PlistWriter::finish() {
    out_ += "</plist>\n";
    return out_;
}

} // namespace assetgen
