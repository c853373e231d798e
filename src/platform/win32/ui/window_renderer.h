#pragma once
// Renders the window's model into the program's main window: paints it with GDI+,
// keeps real edit controls for the edit boxes, runs the timers, and turns clicks,
// pointer moves and the close request into the units' events.

// The main window must exist. False when GDI+ cannot start.
bool attach_window_renderer();
