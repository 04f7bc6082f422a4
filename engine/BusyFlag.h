#pragma once

// Holds a re-entry flag raised for the length of a scope. The views guard
// drawing and sizing passes that can call back into themselves (a scroll
// bar shown during sizing sends another size message) with one of these.

class BusyFlag {
public:
    explicit BusyFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyFlag() { m_flag = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& m_flag;
};
