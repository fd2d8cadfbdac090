// Collects what a bitmap would show in the platform message box, installed
// as the bitmaps' device while it lives.
#pragma once

#include <string>
#include <vector>

#include "framework/draw/MemDIB.h"

class CMessageDevice final : public IDIBDevice {
public:
    CMessageDevice() { m_previous = SetDIBDevice(this); }
    ~CMessageDevice() override { SetDIBDevice(m_previous); }
    int StretchDIBits(HDC, int, int, int, int, int, int, int, int, const void*, const BITMAPINFO*, UINT, DWORD) override
    {
        return 0;
    }
    void DeleteBitmap(HBITMAP) override { }
    void MessageBox(const char* text) override { messages.emplace_back(text); }
    std::vector<std::string> messages;

private:
    IDIBDevice* m_previous = nullptr;
};
