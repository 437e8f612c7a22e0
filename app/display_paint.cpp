#include "app/display_paint.h"

#include "app/display_tiles.h"
#include "engine/device.h"
#include "platform/ui/gdi.h"
#include "toolkit/gdi_object.h"

namespace kestrova {
namespace {

// Where the display window lies on the main window, and so on its skin.
constexpr int kSkinLeft = 10, kSkinTop = 33;

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

void DisplayComposer::PaintBackground(HDC canvas, const RECT& area, bool black) {
    if (black) {
        FillRect(canvas, &area, HBRUSH(GetStockObject(BLACK_BRUSH)));
        return;
    }
    if (!skin_) skin_ = std::make_unique<toolkit::Skin>(canvas, kMainSkin);
    skin_->CopyTo(canvas, area.left, area.top, area.right - area.left, area.bottom - area.top,
                  kSkinLeft + area.left, kSkinTop + area.top);
}

void DisplayComposer::Compose(HDC canvas, Device* head, Device* selected, int streams) {
    const std::vector<ShownDevice> shown = ShownDevices(head, selected, streams);
    const bool grid = DisplayTiles(streams).size() > 1;
    // An empty display always shows the skin's picture area.
    const bool black = grid && !shown.empty();
    bool whole =
        canvas != canvas_ || streams != streams_ || selected != selected_ || shown.size() != drawn_.size();
    for (size_t i = 0; !whole && i < shown.size(); ++i)
        whole = shown[i].device != drawn_[i].device || !SameRect(shown[i].tile, drawn_[i].tile);
    if (whole) {
        if (canvas != canvas_) skin_.reset();
        PaintBackground(canvas, RECT{0, 0, kDisplayWidth, kDisplayHeight}, black);
        drawn_.assign(shown.size(), DrawnTile{});
        canvas_ = canvas;
        streams_ = streams;
        selected_ = selected;
    }
    const RECT* selectedTile = nullptr;
    bool selectedRedrawn = false;
    for (size_t i = 0; i < shown.size(); ++i) {
        const ShownDevice& tile = shown[i];
        // From now on its frames decode on its capture thread and their notices come at once.
        tile.device->NoteShown();
        if (tile.device == selected) selectedTile = &tile.tile;
        // Read before drawing: a frame that arrives meanwhile is drawn again at the next paint.
        const uint64_t frameNumber = tile.device->FrameNumber();
        if (!whole && frameNumber == drawn_[i].frameNumber) continue;
        // A frame covers its whole tile; one that is gone (a stopped capture) leaves the background.
        if (!whole && !tile.device->HasFrame()) PaintBackground(canvas, tile.tile, black);
        tile.device->DrawFrame(canvas, tile.tile);
        drawn_[i] = DrawnTile{tile.device, tile.tile, frameNumber};
        selectedRedrawn = selectedRedrawn || tile.device == selected;
    }
    if (grid && selectedTile != nullptr && selectedRedrawn) {
        const toolkit::OwnedGdiObject highlight(CreateSolidBrush(kSelectedTileColour));
        FrameRect(canvas, selectedTile, HBRUSH(highlight.get()));
    }
}

}  // namespace kestrova
