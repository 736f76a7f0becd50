// The web pages the world map's rate, share and privacy buttons open on the desktop,
// all in one place.
#pragma once

#include <array>
#include <string_view>

namespace desktop {

struct WebAddress {
    std::string_view method; // the host call
    std::string_view address;
};

inline constexpr std::array kWebAddresses{
    WebAddress{"rateMe", "https://sweetisles.example/rate"},
    WebAddress{"shareApp", "https://sweetisles.example/share"},
    WebAddress{"privacyPolicy", "https://sweetisles.example/privacy"},
};

// The address a host call opens; empty for a call that opens none.
constexpr std::string_view webAddressFor(std::string_view method) {
    for (const WebAddress& w : kWebAddresses) {
        if (w.method == method) {
            return w.address;
        }
    }
    return {};
}

} // namespace desktop
