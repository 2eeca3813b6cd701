#pragma once
// GTK 3 loads the system's OpenGL driver when it opens the display, only to choose
// its visuals for GL; this program draws nothing with GL. That load is about 70 ms
// of the start and 50 MiB of memory held to the end (most of it the driver's
// compiler). While one of these lives, the toolkit is told to leave GL alone; the
// user's own setting is kept, and programs started later inherit the environment as
// it was.

namespace velto {

class ToolkitWithoutGl {
public:
    ToolkitWithoutGl();
    ~ToolkitWithoutGl();
    ToolkitWithoutGl(const ToolkitWithoutGl&) = delete;
    ToolkitWithoutGl& operator=(const ToolkitWithoutGl&) = delete;

private:
    bool m_set = false; // whether the setting is ours to take back
};

} // namespace velto
