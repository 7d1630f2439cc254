#include "view/FieldCanvas.h"

#ifdef ZELVARY_VIEW_STOCK_PICTURES
#include "assets/Pictures.h"
#endif

namespace zel::view {

TTilePictures StockTilePictures() {
    TTilePictures pictures;
#ifdef ZELVARY_VIEW_STOCK_PICTURES
    for (int k = tkUp; k <= tkEmpty; ++k)
        pictures[k] = zel::art::TilePicture(static_cast<TTileKind>(k));
#endif
    return pictures;
}

} // namespace zel::view
