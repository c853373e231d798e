#pragma once
// The window as its template stores it: the units with their places, captions and
// stored states, and the handlers bound to their events. Building it replaces any
// window the model held.
void build_window_template();
