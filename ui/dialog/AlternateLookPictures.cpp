/*
 * Maps alternate picture sheets to their normal counterparts and brings the archive that holds
 * them into the frame buffer on demand. Preparation registers the missing sheets first, borrowing
 * grids through the mapping, and then loads the pictures into them.
 */
#include "ui/dialog/AlternateLookPictures.h"

#include "framework/draw/PictureArchive.h"

namespace {

struct Run {
    int first, last; // alternate sheets
    int normal; // the normal sheet of the first
};

constexpr Run kRuns[] = {
    {3808, 3810, 0}, {3811, 3811, 3}, {3812, 3814, 5}, {3815, 3823, 10}, {3824, 3824, 9}, {3825, 3825, 8},
    {3826, 3827, 19}, {3828, 3828, 24}, {3829, 3829, 27}, {3830, 3831, 28}, {3832, 3832, 23}, // the number pad
    {3833, 3841, 337}, // the frame's fill, edges and corners
    {3842, 3844, 358}, {3845, 3847, 347}, {3848, 3850, 350}, {3851, 3852, 353}, {3853, 3855, 355},
    {3856, 3858, 361}, // buttons and the title plate
    {3859, 3859, 354}, {3860, 3860, 353}, // the number pad's help and close
    {3861, 3861, 372}, {3862, 3862, 373}, {3869, 3870, 374}, {3871, 3873, 377}, // the scroll bar
    {3874, 3878, 332}, {3879, 3879, 380}, {3880, 3882, 382}, {3883, 3883, 297}, // headers, tabs, plate, still
};

bool IsFilled(CFrameBuffer& registry, int sheet)
{
    // A registered sheet can still lack pixels, and that counts as not filled.
    const CPictureSurface* surface = registry.GetPictureSurface(static_cast<PictureId>(sheet));
    return surface && surface->m_pixels;
}

} // namespace

int GetNormalLookSheet(int alternateSheet)
{
    // Sheet 3814 lies in the run 3812..3814 that starts at 5, so it gives 5 + 2 = 7; 3865 lies in
    // no run and gives -1.
    for (const Run& run : kRuns)
        if (alternateSheet >= run.first && alternateSheet <= run.last)
            return run.normal + (alternateSheet - run.first);
    return -1;
}

bool PrepareAlternateLookPictures()
{
    CFrameBuffer* registry = GetFrameBuffer();
    if (!registry)
        return false;
    // The first and last alternate sheets stand for the whole load.
    if (IsFilled(*registry, kAlternateLookFirstSheet) && IsFilled(*registry, kAlternateLookLastSheet))
        return true;
    const PictureSheetEntry* resident = GetResidentPictureSheets();
    for (int sheet = kStart2FirstSheet; sheet <= kStart2LastSheet; ++sheet) {
        if (registry->GetPictureElement(static_cast<PictureId>(sheet)))
            continue;
        PictureId id = static_cast<PictureId>(sheet);
        // The grid sits in the id's upper 16 bits and the sheet number in the lower. Testing
        // normal first keeps -1 from indexing the resident table.
        if (const int normal = GetNormalLookSheet(sheet); normal >= 0 && (resident[normal].id & kPictureGrid))
            id = (resident[normal].id & 0xFFFF0000u) | id;
        if (!registry->RegisterPictureSheet(PictureSheetEntry {id, kStart2Palette}, false))
            return false;
    }
    return LoadPictureArchive("G_Start2.r7", kStart2Palette, kStart2FirstSheet);
}
