#pragma once
// The display window's picture, composed off-screen: the live frames in their tiles over the skin or black,
// and the highlight frame of the selected device's tile. The picture is kept between paints, and a paint
// redraws only the tiles whose device made a new frame since they were drawn: 25 cameras report frames at
// their own rates, and a tile costs a decode and an average only when its picture changed.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/types.h"
#include "toolkit/skin.h"

namespace kestrova {

class Device;

// The selected device's tile in a grid is framed in this colour.
inline constexpr COLORREF kSelectedTileColour = RGB(255, 191, 19);
// The main window's skin, whose area under the display window is the empty display.
inline constexpr int kMainSkin = 5376;

// What the display shows. With 1 stream: the skin's picture area, and the selected device's frame over it
// when it is powered. With more: black with the shown devices' frames in their tiles (the skin's picture
// area when none is shown), the selected device's tile framed when it is among them. User-interface thread.
class DisplayComposer {
public:
    // Brings the 480 x 360 picture in `canvas`, as the last call left it, up to date: the whole picture when
    // what is shown where changed (devices, tiles, selection, number of streams) or `canvas` is new, else
    // only the tiles whose device has a new frame.
    void Compose(HDC canvas, Device* head, Device* selected, int streams);

private:
    void PaintBackground(HDC canvas, const RECT& area, bool black);

    struct DrawnTile {
        const Device* device;
        RECT tile;
        uint64_t frameNumber;  // of the frame drawn
    };
    HDC canvas_ = nullptr;
    int streams_ = 0;
    const Device* selected_ = nullptr;
    std::vector<DrawnTile> drawn_;
    // The main skin, loaded once for the canvas it was made for: a single stream repaints its background
    // with every frame.
    std::unique_ptr<toolkit::Skin> skin_;
};

}  // namespace kestrova
