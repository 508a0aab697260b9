#pragma once
// Live interface settings; the configuration copies them from its record after loading it and
// after the configuration menu.

namespace rz {

struct UiSettings {
    int mainTextColour = 14;
    int mainBackgroundColour = 1;
    int chooserTextColour = 14;
    int chooserBackgroundColour = 6;
    int windowAnimation = 1;  // 0 forces every frame to be drawn plain
    bool soundOn = true;      // callers ask it before beepHigh/beepLow
};

}  // namespace rz
