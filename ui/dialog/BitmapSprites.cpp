/*
 * Makes sprites from registered pictures or blank bitmaps, deleting the half-made object when a
 * step fails.
 */
#include "ui/dialog/BitmapSprites.h"

#include "framework/draw/MemDIB.h"

CSprite* NewPictureSprite(PictureId id)
{
    auto* sprite = new CSprite;
    if (!sprite->SetPicture(id)) {
        delete sprite;
        return nullptr;
    }
    return sprite;
}

CSprite* NewBitmapSprite(int width, int height, CMemDIB** bitmap)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    auto* made = new CMemDIB;
    if (!made->Create(16, width, height, nullptr, true)) {
        delete made;
        return nullptr;
    }
    made->AddRef();
    made->Fill(0);
    auto* sprite = new CSprite;
    sprite->SetMemDIB(made);
    // Written only on success; after a null answer the caller's pointer keeps its old value.
    if (bitmap)
        *bitmap = made;
    return sprite;
}
