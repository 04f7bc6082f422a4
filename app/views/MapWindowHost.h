#pragma once

// What a map view asks of the map window (the child frame) around it: the
// attribute database that the window's search bar holds open for the life
// of the window, which the route view's Object Information reads. The child
// frame implements it; a view finds it as its parent frame and does without
// it when the frame is something else.

class CDaoDatabase;
class CWnd;

class MapWindowHost {
public:
    virtual ~MapWindowHost() = default;

    // The open attribute database of the map; nullptr while none is open.
    virtual CDaoDatabase* GetAttributeDatabase() = 0;
};

// The parent frame of a view as a map window host; nullptr when it is none.
MapWindowHost* GetMapWindowHost(const CWnd* view);
