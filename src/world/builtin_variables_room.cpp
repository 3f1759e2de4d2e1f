// The variables of the current room: its instances, size, caption and speed, and its
// background layers and views (arrays 0 to 7). Without a current room they read as 0
// and writes change nothing.

#include <string>

#include "code/error_report.h"
#include "graphics/room_frame.h"
#include "resources/background.h"
#include "world/builtin_variables_support.h"
#include "world/builtin_variables_world.h"
#include "world/current_room.h"
#include "world/instance_lists.h"
#include "world/room.h"

namespace hearth {

using namespace builtin_vars;

namespace {

// The id instance_id reads for an index that names no instance.
constexpr int32_t kNoOne = -4;

bool GetInstanceCount(CInstance*, int32_t, RValue& out) {
  out.SetReal(static_cast<double>(RoomInstances().All().size()));
  return true;
}

bool GetInstanceId(CInstance*, int32_t index, RValue& out) {
  const auto& list = RoomInstances().All();
  // With 3 instances, indexes 0 to 2 give their ids, while 3 or -1 give kNoOne.
  out.SetReal(index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)]->id : kNoOne);
  return true;
}

template <auto Field>
bool GetRoomField(CInstance*, int32_t, RValue& out) {
  // Put and Take reach the member of the current room that Field names; with no room, a read gives
  // 0 and a write is ignored.
  if (const CRoom* room = CurrentRoom()) Put(out, room->*Field);
  else out.SetReal(0);
  return true;
}

template <auto Field>
bool SetRoomField(CInstance*, int32_t, const RValue& value) {
  if (CRoom* room = CurrentRoom()) Take(room->*Field, value);
  return true;
}

bool GetRoomCaption(CInstance*, int32_t, RValue& out) {
  const CRoom* room = CurrentRoom();
  // Reads an empty string when there is no current room.
  out.SetString(RString(room ? room->room_caption : std::string()));
  return true;
}

bool SetRoomCaption(CInstance*, int32_t, const RValue& value) {
  if (CRoom* room = CurrentRoom()) room->room_caption = value.string.str();
  return true;
}

// A speed of 0 or less is refused, and the assignment with it.
bool SetRoomSpeed(CInstance*, int32_t, const RValue& value) {
  const int32_t speed = ToInteger(value);
  // The check comes before the room is looked up, so 0 is reported and the assignment fails even
  // when there is no current room.
  if (speed <= 0) {
    ReportError("Trying to set the room speed to a value <= 0.", false);
    return false;
  }
  if (CRoom* room = CurrentRoom()) room->room_speed = speed;
  return true;
}

CBack* Layer(int32_t index) {
  CRoom* room = CurrentRoom();
  // The array index passes through Slot with kRoomBackgrounds to pick the layer; the result is
  // null when there is no current room.
  return room ? &room->backgrounds[static_cast<size_t>(Slot(index, kRoomBackgrounds))] : nullptr;
}

CView* View(int32_t index) {
  CRoom* room = CurrentRoom();
  // Views are chosen the same way, through Slot with kRoomViews.
  return room ? &room->views[static_cast<size_t>(Slot(index, kRoomViews))] : nullptr;
}

template <auto Field>
bool GetLayerField(CInstance*, int32_t index, RValue& out) {
  if (const CBack* layer = Layer(index)) Put(out, layer->*Field);
  else out.SetReal(0);
  return true;
}

template <auto Field>
bool SetLayerField(CInstance*, int32_t index, const RValue& value) {
  if (CBack* layer = Layer(index)) Take(layer->*Field, value);
  return true;
}

const CBackground* LayerImage(int32_t index) {
  const CBack* layer = Layer(index);
  // Null when there is no room or when the layer's background index names no background; width and
  // height then read 0.
  return layer ? BackgroundGet(layer->background_index) : nullptr;
}

bool GetLayerWidth(CInstance*, int32_t index, RValue& out) {
  const CBackground* image = LayerImage(index);
  // The unscaled width of the layer's image; the layer's xscale is not applied.
  out.SetReal(image ? image->Width() : 0);
  return true;
}

bool GetLayerHeight(CInstance*, int32_t index, RValue& out) {
  const CBackground* image = LayerImage(index);
  out.SetReal(image ? image->Height() : 0);
  return true;
}

template <auto Field>
bool GetViewField(CInstance*, int32_t index, RValue& out) {
  if (const CView* view = View(index)) Put(out, view->*Field);
  else out.SetReal(0);
  return true;
}

template <auto Field>
bool SetViewField(CInstance*, int32_t index, const RValue& value) {
  if (CView* view = View(index)) Take(view->*Field, value);
  return true;
}

bool GetViewCurrent(CInstance*, int32_t, RValue& out) {
  // Registered with a getter only, so view_current cannot be assigned.
  out.SetReal(ViewCurrent());
  return true;
}

template <auto Field>
void RoomField(const char* name) {
  // RoomField, LayerField and ViewField pair the getter and setter of one member, so each
  // registered variable can be both read and written.
  Register(name, &GetRoomField<Field>, &SetRoomField<Field>);
}

template <auto Field>
void LayerField(const char* name) {
  Register(name, &GetLayerField<Field>, &SetLayerField<Field>);
}

template <auto Field>
void ViewField(const char* name) {
  Register(name, &GetViewField<Field>, &SetViewField<Field>);
}

}  // namespace

void RegisterRoomVariables() {
  Register("instance_count", &GetInstanceCount);
  Register("instance_id", &GetInstanceId);
  // room_width and room_height are registered with getters only, unlike room_persistent and the
  // background colour settings below.
  Register("room_width", &GetRoomField<&CRoom::room_width>);
  Register("room_height", &GetRoomField<&CRoom::room_height>);
  Register("room_caption", &GetRoomCaption, &SetRoomCaption);
  Register("room_speed", &GetRoomField<&CRoom::room_speed>, &SetRoomSpeed);
  RoomField<&CRoom::room_persistent>("room_persistent");
  RoomField<&CRoom::background_color>("background_color");
  RoomField<&CRoom::background_showcolor>("background_showcolor");
  LayerField<&CBack::background_visible>("background_visible");
  LayerField<&CBack::background_foreground>("background_foreground");
  LayerField<&CBack::background_index>("background_index");
  LayerField<&CBack::background_x>("background_x");
  LayerField<&CBack::background_y>("background_y");
  Register("background_width", &GetLayerWidth);
  Register("background_height", &GetLayerHeight);
  LayerField<&CBack::background_htiled>("background_htiled");
  LayerField<&CBack::background_vtiled>("background_vtiled");
  LayerField<&CBack::background_xscale>("background_xscale");
  LayerField<&CBack::background_yscale>("background_yscale");
  LayerField<&CBack::background_hspeed>("background_hspeed");
  LayerField<&CBack::background_vspeed>("background_vspeed");
  LayerField<&CBack::background_blend>("background_blend");
  LayerField<&CBack::background_alpha>("background_alpha");
  RoomField<&CRoom::view_enabled>("view_enabled");
  Register("view_current", &GetViewCurrent);
  ViewField<&CView::view_visible>("view_visible");
  ViewField<&CView::view_xview>("view_xview");
  ViewField<&CView::view_yview>("view_yview");
  ViewField<&CView::view_wview>("view_wview");
  ViewField<&CView::view_hview>("view_hview");
  ViewField<&CView::view_xport>("view_xport");
  ViewField<&CView::view_yport>("view_yport");
  ViewField<&CView::view_wport>("view_wport");
  ViewField<&CView::view_hport>("view_hport");
  ViewField<&CView::view_angle>("view_angle");
  ViewField<&CView::view_hborder>("view_hborder");
  ViewField<&CView::view_vborder>("view_vborder");
  ViewField<&CView::view_hspeed>("view_hspeed");
  ViewField<&CView::view_vspeed>("view_vspeed");
  ViewField<&CView::view_object>("view_object");
}

}  // namespace hearth
