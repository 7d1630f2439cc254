// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/Pictures.h"
#include "view/FieldCanvas.h"

namespace zel::view {

// Fills a table with one picture for each tile kind, indexed by the kind's own value, from tkUp
// through tkEmpty inclusive.
TTilePictures StockTilePictures() {
    TTilePictures pictures;
    for (int k = tkUp; k <= tkEmpty; ++k)
        pictures[k] = zel::art::TilePicture(static_cast<TTileKind>(k));
    return pictures;
}

// The same table, with the pictures requested at the given scale.
TTilePictures StockTilePictures(qreal scale) {
    TTilePictures pictures;
    for (int k = tkUp; k <= tkEmpty; ++k)
        pictures[k] = zel::art::TilePictureAt(static_cast<TTileKind>(k), scale);
    return pictures;
}

} // namespace zel::view
