// Writing Apple XML property lists: the small subset our atlases, animation files and
// particle files use (dicts, arrays, strings, integers, reals, booleans), with stable
// number formatting so the bytes never change between builds.
#pragma once

#include <string>

namespace assetgen {

class PlistWriter {
public:
    PlistWriter();
    void beginDict();
    void endDict();
    void beginArray();
    void endArray();
    void key(const std::string& k);
    void string(const std::string& v);
    void integer(long long v);
    void real(double v);
    void boolean(bool v);
    // Closes the document and returns it.
    std::string finish();

private:
    void indent();
    std::string out_;
    int depth_ = 0;
};

std::string xmlEscape(const std::string& text);
// Shortest fixed-point text for a real ("0.5", "12", "-1.25"), locale-independent.
std::string formatReal(double v);

} // namespace assetgen
