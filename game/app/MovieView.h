// The scene under the movies: a plain black full screen. The opening, the
// pre-ending and every other movie the main frame shows play over it.
#pragma once

#include "ui/dialog/VornView.h"

class CMovieView : public CVornView {
    DECLARE_DYNCREATE(CMovieView)
public:
    // Leaving or arriving, the view's objects go; arriving, the document's
    // background of the main view becomes the blank near-black of the screen's size.
    void OnLeave(int entering) override;
};
