#pragma once
// The property numbers the system writes, by unit kind. Every kind also has left (0),
// top (1), width (2) and height (3), in unit_property.h.

// 窗口: the window
constexpr int window_visible_property = 5;
constexpr int window_pointer_property = 7;
constexpr int window_caption_property = 8;
constexpr int window_state_property = 18;
constexpr int window_icon_property = 20;
// 窗口EX
constexpr int shadow_colour_property = 9;
constexpr int shadow_background_property = 12;
constexpr int shadow_repaint_property = 13;
// 按钮EX
constexpr int button_caption_property = 8;
constexpr int button_skin_property = 9;
constexpr int button_visible_property = 12;
// 标签EX
constexpr int label_caption_property = 8;
constexpr int label_visible_property = 15;
// 编辑框EX
constexpr int edit_text_property = 8;
constexpr int edit_display_property = 10;
constexpr int edit_visible_property = 21;
// 选择框EX
constexpr int check_caption_property = 8;
constexpr int check_ticked_property = 10;
constexpr int check_visible_property = 14;
// 分组框EX
constexpr int panel_visible_property = 16;
// 超级按钮EX
constexpr int super_button_picture_property = 15;
constexpr int super_button_visible_property = 19;
// 进度条EX
constexpr int progress_position_property = 8;
constexpr int progress_skin_property = 12;
constexpr int progress_visible_property = 13;
// 图片框EX
constexpr int picture_box_picture_property = 12;
constexpr int picture_box_visible_property = 14;
// 选择夹 and 分组框, the runtime's own containers
constexpr int container_visible_property = 5;
constexpr int container_caption_property = 8;
// 时钟
constexpr int timer_period_property = 8;
