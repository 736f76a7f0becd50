// Checks a screenshot of the game: its size, that it is not one flat colour, and that
// chosen regions show what a reference picture shows there once the picture is laid
// out the way the game lays it out (placed in design points, design area mapped to
// the frame with the no-border policy). Exit 0 when every check holds, 1 otherwise.
#include "platform/assets/image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// Compares a screenshot with a reference picture by the average colour of chosen rectangles, so
// small differences in drawing do not matter. Each region is given in design points and mapped
// twice, once to pixels of the screenshot and once to pixels of the reference; mean averages both
// areas and the largest channel difference decides. Size, flatness and region failures are
// gathered in one flag, so a single run reports them all, while a picture that cannot be read ends
// the run at once.
struct Box {
    float x = 0, y = 0, w = 0, h = 0; // design points, origin bottom-left
};

// What the command line asks for. A width or height of 0 means --size was not given, which
// parseArgs refuses. Without a centre the picture sits in the middle of the design area.
// pictureScale is design points per picture pixel, and tolerance is the largest difference allowed
// in one colour channel.
struct Args {
    std::string shot;
    int width = 0, height = 0;
    std::string reference;
    float designW = 768, designH = 1136;
    std::optional<float> centerX, centerY;
    float pictureScale = 1.0f;
    std::vector<Box> regions;
    float tolerance = 24.0f;
};

std::optional<engine::Image> load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "imgcheck: cannot open \"%s\"\n", path.c_str());
        return std::nullopt;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    return engine::decodeImage(bytes, path);
}

// True when both numbers were read; text after the second one is ignored. A separator other than
// 'x' is taken as a comma.
bool parsePair(const std::string& text, char sep, float& a, float& b) {
    return std::sscanf(text.c_str(), sep == 'x' ? "%fx%f" : "%f,%f", &a, &b) == 2;
}

bool parseArgs(int argc, char** argv, Args& a) {
    if (argc < 2) {
        return false;
    }
    a.shot = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string opt = argv[i];
        // Each option takes a value, so a lone last argument is an error whatever its name.
        if (i + 1 >= argc) {
            return false;
        }
        const std::string v = argv[++i];
        float p = 0, q = 0;
        // When the pair does not parse, the condition fails and the option falls through the chain
        // to the last else, which refuses it. --design and --center work the same way.
        if (opt == "--size" && parsePair(v, 'x', p, q)) {
            a.width = int(p);
            a.height = int(q);
        } else if (opt == "--reference") {
            a.reference = v;
        } else if (opt == "--design" && parsePair(v, 'x', p, q)) {
            a.designW = p;
            a.designH = q;
        } else if (opt == "--center" && parsePair(v, ',', p, q)) {
            a.centerX = p;
            a.centerY = q;
        } else if (opt == "--picture-scale") {
            a.pictureScale = std::stof(v);
        } else if (opt == "--tolerance") {
            a.tolerance = std::stof(v);
        } else if (opt == "--region") {
            Box b;
            if (std::sscanf(v.c_str(), "%f,%f,%f,%f", &b.x, &b.y, &b.w, &b.h) != 4) {
                return false;
            }
            a.regions.push_back(b);
        } else {
            return false;
        }
    }
    return a.width > 0 && a.height > 0;
}

// Coordinates outside the picture are moved to the nearest edge pixel, so a region that runs past
// a cropped side repeats the edge instead of reading beyond the data. There are four values per
// pixel: in a picture 100 wide, x 3 and y 2 start at (200 + 3) * 4 = 812.
std::array<double, 3> pixel(const engine::Image& img, int x, int y) {
    x = std::clamp(x, 0, img.width - 1);
    y = std::clamp(y, 0, img.height - 1);
    const std::size_t i = (std::size_t(y) * std::size_t(img.width) + std::size_t(x)) * 4;
    return {double(img.rgba[i]), double(img.rgba[i + 1]), double(img.rgba[i + 2])};
}

// Mean colour over the image pixels [x0, x1) x [y0, y1) (rows top first).
std::array<double, 3> mean(const engine::Image& img, double x0, double y0, double x1, double y1) {
    std::array<double, 3> sum{0, 0, 0};
    long n = 0;
    // Each pixel the area touches counts in full: 10.2 to 12.5 covers columns 10, 11 and 12.
    for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y) {
        for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x) {
            const auto c = pixel(img, x, y);
            for (int k = 0; k < 3; ++k) {
                sum[std::size_t(k)] += c[std::size_t(k)];
            }
            ++n;
        }
    }
    for (double& s : sum) {
        // An area without pixels gives black instead of a division by zero.
        s /= double(std::max(1L, n));
    }
    return sum;
}

// Measures the standard deviation of the brightness. Half the pixels at 100 and half at 110 give
// 5, which passes; 100 and 106 give 3, which counts as flat. Colours that differ only in hue, at
// equal brightness, count as flat too.
bool notFlat(const engine::Image& img) {
    double sum = 0, sum2 = 0;
    const std::size_t n = std::size_t(img.width) * std::size_t(img.height);
    for (std::size_t i = 0; i < n; ++i) {
        const double l =
            0.299 * img.rgba[i * 4] + 0.587 * img.rgba[i * 4 + 1] + 0.114 * img.rgba[i * 4 + 2];
        sum += l;
        sum2 += l * l;
    }
    const double m = sum / double(n);
    // Rounding can push the variance of an even picture slightly below zero, and sqrt would then
    // give NaN.
    return std::sqrt(std::max(0.0, sum2 / double(n) - m * m)) > 4.0;
}

} // namespace

int main(int argc, char** argv) {
    Args a;
    if (!parseArgs(argc, argv, a)) {
        std::fprintf(stderr,
                     "usage: isles-imgcheck SHOT.png --size WxH [--reference PICTURE "
                     "[--design WxH] [--center X,Y] [--picture-scale S] --region X,Y,W,H ... "
                     "[--tolerance T]]\n");
        return 2;
    }
    const auto shot = load(a.shot);
    if (!shot) {
        std::fprintf(stderr, "imgcheck: FAIL: the screenshot \"%s\" is not a readable picture\n",
                     a.shot.c_str());
        return 1;
    }
    bool ok = true;
    if (shot->width != a.width || shot->height != a.height) {
        std::fprintf(stderr, "imgcheck: FAIL: the screenshot is %dx%d, expected %dx%d\n",
                     shot->width, shot->height, a.width, a.height);
        ok = false;
    }
    if (!notFlat(*shot)) {
        std::fprintf(stderr, "imgcheck: FAIL: the screenshot is one flat colour\n");
        ok = false;
    }
    if (!a.reference.empty()) {
        const auto ref = load(a.reference);
        if (!ref) {
            std::fprintf(stderr, "imgcheck: FAIL: the reference \"%s\" is not a readable picture\n",
                         a.reference.c_str());
            return 1;
        }
        // No-border: the design area covers the frame, centred, the overflow cropped.
        const double scale =
            std::max(double(shot->width) / a.designW, double(shot->height) / a.designH);
        // Zero or negative, since the scaled design is at least as large as the frame. A 768x1136
        // design in a 1080x1920 frame is scaled by 1.69 to about 1298 wide, so offX is about -109
        // and offY is 0.
        const double offX = (shot->width - a.designW * scale) / 2.0;
        const double offY = (shot->height - a.designH * scale) / 2.0;
        const double cx = a.centerX.value_or(a.designW / 2), cy = a.centerY.value_or(a.designH / 2);
        const double pw = ref->width * a.pictureScale, ph = ref->height * a.pictureScale;
        for (const Box& b : a.regions) {
            // Design (y up) to screenshot pixels (y down).
            const double sx0 = offX + b.x * scale, sx1 = offX + (b.x + b.w) * scale;
            // Rows count downwards, so the top row comes from the region's upper edge, b.y + b.h.
            const double sy0 = shot->height - (offY + (b.y + b.h) * scale);
            const double sy1 = shot->height - (offY + b.y * scale);
            // Design to reference picture pixels (the picture's top-left at cx - pw/2, cy + ph/2).
            const double rx0 = (b.x - (cx - pw / 2)) / a.pictureScale;
            const double rx1 = (b.x + b.w - (cx - pw / 2)) / a.pictureScale;
            const double ry0 = ((cy + ph / 2) - (b.y + b.h)) / a.pictureScale;
            // With a 768x1136 picture centred in a design of that size at scale 1, the region
            // 100,200,50,60 covers columns 100 to 150 and rows 876 to 936.
            const double ry1 = ((cy + ph / 2) - b.y) / a.pictureScale;
            const auto got = mean(*shot, sx0, sy0, sx1, sy1);
            const auto want = mean(*ref, rx0, ry0, rx1, ry1);
            // The worst channel decides, not the average: a difference of 30 in red alone fails
            // the default tolerance of 24.
            double worst = 0;
            for (int k = 0; k < 3; ++k) {
                worst = std::max(worst, std::abs(got[std::size_t(k)] - want[std::size_t(k)]));
            }
            const bool match = worst <= a.tolerance;
            std::printf("imgcheck: region %.0f,%.0f,%.0fx%.0f: shot (%.0f %.0f %.0f) picture "
                        "(%.0f %.0f %.0f) off by %.1f -> %s\n",
                        b.x, b.y, b.w, b.h, got[0], got[1], got[2], want[0], want[1], want[2],
                        worst, match ? "ok" : "MISMATCH");
            if (!match) {
                std::fprintf(stderr,
                             "imgcheck: FAIL: region %.0f,%.0f,%.0fx%.0f does not show \"%s\" "
                             "(off by %.1f, tolerance %.1f)\n",
                             b.x, b.y, b.w, b.h, a.reference.c_str(), worst, a.tolerance);
                ok = false;
            }
        }
    }
    if (ok) {
        std::printf("imgcheck: %s is %dx%d and shows what it should\n", a.shot.c_str(), shot->width,
                    shot->height);
    }
    return ok ? 0 : 1;
}
