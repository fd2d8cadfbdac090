// A cursor over a list shown a page at a time: the top of the page, the
// cursor's offset in it, the count, the page size and the margin kept
// between the cursor and the top when the page moves.
#pragma once

struct PagingCursor {
    int top = 0;
    int offset = 0;
    int count = 0;
    int pageSize = 0;
    int margin = 0;

    // A page size of 0 or less keeps the one set before.
    void Init(int itemCount, int page, int keepMargin)
    {
        count = itemCount;
        if (page > 0)
            pageSize = page;
        margin = keepMargin;
        top = offset = 0;
    }
    // The top moves so that position p lies margin rows below it (within the list).
    void SetPosition(int p)
    {
        const int highest = count - pageSize > 0 ? count - pageSize : 0;
        int t = p - (margin > 0 ? margin : 0);
        t = t < 0 ? 0 : (t > highest ? highest : t);
        top = t;
        offset = p - top;
    }
    int GetPosition() const { return top + offset; }
};
