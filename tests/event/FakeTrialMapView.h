// A main map view for the trial scripts that logs every move and prompt
// instead of drawing; it stands in for the program's view while it lives.
#pragma once

#include <string>
#include <vector>

#include "Event/TrialScript.h"

class FakeTrialMapView : public ITrialMapView {
public:
    FakeTrialMapView() { m_previous = SetTrialMapView(this); }
    ~FakeTrialMapView() override { SetTrialMapView(m_previous); }
    FakeTrialMapView(const FakeTrialMapView&) = delete;
    FakeTrialMapView& operator=(const FakeTrialMapView&) = delete;

    bool HasView() override { return true; }
    POINT GetViewCenter() override { return center; }
    // One square is 100 pixels each way.
    POINT GetSquarePixel(CSquarePos square) override { return POINT {square.x * 100, square.y * 100}; }
    void CenterOnPixel(POINT pixel) override
    {
        pixels.push_back(pixel);
        center = pixel;
    }
    void CenterOnSquare(CSquarePos square) override { squares.push_back(square); }
    void SetPromptText(LPCSTR text) override { prompts.emplace_back(text ? text : ""); }
    struct Battle {
        CMapObjectData* attacker;
        CMapObjectData* defender;
        int battle;
    };
    void QueueBattleScene(CMapObjectData* attacker, CMapObjectData* defender, int battle) override
    {
        battles.push_back({attacker, defender, battle});
    }

    POINT center {400, 400};
    std::vector<POINT> pixels;
    std::vector<CSquarePos> squares;
    std::vector<std::string> prompts;
    std::vector<Battle> battles;

private:
    ITrialMapView* m_previous = nullptr;
};
