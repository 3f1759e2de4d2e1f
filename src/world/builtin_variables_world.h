#pragma once
// The built-in variable families of the game world. Each registers its entries in
// table order; RegisterBuiltinVariables calls them in turn, so ids are positions.

namespace hearth {

// "x" to "timeline_speed": the fields of the instance.
void RegisterInstanceVariables();
// "argument_relative".
void RegisterArgumentRelativeVariable();
// "room", "room_first", "room_last", "transition_kind", "transition_steps".
void RegisterRoomChangeVariables();
// "score", "lives", "health".
void RegisterScoreVariables();
// "game_id", "working_directory", "temp_directory", "program_directory".
void RegisterProgramVariables();
// "instance_count" to "view_object": the current room, its layers and views.
void RegisterRoomVariables();
// "mouse_x" to "cursor_sprite".
void RegisterInputVariables();
// "show_score" to "caption_health".
void RegisterCaptionVariables();
// "fps" and the clock and calendar.
void RegisterTimeVariables();
// "event_type", "event_number", "event_object", "event_action".
void RegisterEventVariables();
// "secure_mode".
void RegisterSecureModeVariable();

}  // namespace hearth
