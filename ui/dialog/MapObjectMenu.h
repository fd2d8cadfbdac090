// Choosing one of several map objects under the pointer: a small menu of up
// to five of them, each with its force's colour beside its name, and, when
// there are more, an item "其他" that opens the full list. And the colour
// swatch that marks a force in menus and lists.
#pragma once

#include "platform/win32/Types.h"

class CDIB;
class CGameDataList;
class CMapObjectData;

// A 12 x 12 swatch: a dark frame around the force colour (0..50; any other
// index shows no owner's colour). Not counted: the holder deletes it.
CDIB* NewForceColourSwatch(int colourIndex);

// The main panel's tip of the map object under the pointer, cleared before
// the chooser opens. The main panel installs it; until then there is no tip.
class IMapObjectTipPanel {
public:
    virtual ~IMapObjectTipPanel() = default;
    virtual void ClearMapObjectTip() = 0;
};
// Answers the one it replaces.
IMapObjectTipPanel* SetMapObjectTipPanel(IMapObjectTipPanel* panel);
IMapObjectTipPanel* GetMapObjectTipPanel();

// The list dialog over map objects that "其他" opens. The list dialogs
// install it; until then "其他" chooses nothing.
class IMapObjectListChooser {
public:
    virtual ~IMapObjectListChooser() = default;
    // The object chosen from the list, null when none.
    virtual CMapObjectData* ChooseFromMapObjectList(CGameDataList& list) = 0;
};
// Answers the one it replaces.
IMapObjectListChooser* SetMapObjectListChooser(IMapObjectListChooser* chooser);
IMapObjectListChooser* GetMapObjectListChooser();

// Null for an empty list; the one object of a list of one (when it is a
// valid map object); otherwise the object chosen in the menu at the point,
// null when the menu was cancelled.
CMapObjectData* ChooseMapObjectByMenu(CGameDataList& list, POINT point);
