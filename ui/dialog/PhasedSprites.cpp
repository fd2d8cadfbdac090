/*
 * Sets up sprites that show one cell of a picture grid, and copies such a set-up from one sprite
 * to another.
 */
#include "ui/dialog/PhasedSprites.h"

bool LoadPhasedSprite(CPhasedSprite* sprite, PictureId id, int rows, int columns, int row, int column)
{
    if (!sprite)
        return false;
    // An unregistered picture leaves the sprite as it was.
    const CFrameBuffer* registry = GetFrameBuffer();
    // The registry is asked first, so that SetPicture is not reached for an unregistered picture.
    if (!registry || !registry->GetPictureSurface(id) || !sprite->SetPicture(id))
        return false;
    sprite->SetRowCount(rows);
    sprite->SetColumnCount(columns);
    sprite->SetRow(row);
    sprite->SetColumn(column);
    return true;
}

bool SetPhasedSprite2Frames(CPhasedSprite2* sprite, const PictureId* ids, int count)
{
    return sprite && ids && sprite->SetFrames(count, ids);
}

CPhasedSprite* CreatePhasedSprite(PictureId id, int columns)
{
    auto* sprite = new CPhasedSprite;
    if (!LoadPhasedSprite(sprite, id, 1, columns, 0, 0)) {
        // No reference has been counted yet, so a failed sprite is deleted directly rather than
        // released.
        delete sprite;
        return nullptr;
    }
    sprite->AddRef();
    return sprite;
}

void CopyPhasedSprite(CPhasedSprite* target, const CPhasedSprite* source)
{
    if (!target || !source)
        return;
    target->m_fillColour = source->m_fillColour;
    target->m_pSurface = source->m_pSurface;
    // With no surface in the source, the target loses its own surface too but keeps its old cell,
    // size and picture number; the fill and grid are copied either way.
    if (source->m_pSurface) {
        target->m_rcCell = source->m_rcCell;
        target->m_width = source->m_width;
        target->m_height = source->m_height;
        target->m_pictureId = source->m_pictureId;
    }
    target->SetRowCount(source->m_rows);
    target->SetColumnCount(source->m_columns);
    target->SetRow(source->m_row);
    target->SetColumn(source->m_column);
}
