// The instance variables: each reads or writes a field of the instance the code names,
// through the instance's setters where a change has side effects.

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "resources/sprite_list.h"
#include "world/builtin_variables_support.h"
#include "world/builtin_variables_world.h"
#include "world/instance.h"
#include "world/instance_lists.h"

namespace hearth {

using namespace builtin_vars;

namespace {

template <auto Field>
bool GetField(CInstance* inst, int32_t, RValue& out) {
  // With no instance the read gives 0 and still succeeds.
  if (inst) Put(out, inst->*Field);
  else out.SetReal(0);
  return true;
}

template <auto Field>
bool SetField(CInstance* inst, int32_t, const RValue& value) {
  // With no instance the write is ignored, but the assignment still reports success.
  if (inst) Take(inst->*Field, value);
  return true;
}

// A field whose value decides whether the instance has work in the step's phases.
template <auto Field>
bool SetWorkField(CInstance* inst, int32_t, const RValue& value) {
  if (!inst) return true;
  Take(inst->*Field, value);
  // NoteStepWork is called after the new value is stored, so it sees the changed friction,
  // gravity, visibility, frame, speed or timeline.
  NoteStepWork(*inst);
  return true;
}

template <void (CInstance::*Setter)(double)>
bool SetThroughReal(CInstance* inst, int32_t, const RValue& value) {
  // The setter receives the value's real part, so the instance's own side effects run for the
  // change.
  if (inst) (inst->*Setter)(value.real);
  return true;
}

template <void (CInstance::*Setter)(int32_t)>
bool SetThroughInteger(CInstance* inst, int32_t, const RValue& value) {
  // Used by sprite_index and mask_index: the value is first turned into an integer by ToInteger.
  if (inst) (inst->*Setter)(ToInteger(value));
  return true;
}

bool SetX(CInstance* inst, int32_t, const RValue& value) {
  // A change of x passes through SetPosition together with the current y, and a change of y works
  // the same way with the current x.
  if (inst) inst->SetPosition(value.real, inst->y);
  return true;
}

bool SetY(CInstance* inst, int32_t, const RValue& value) {
  if (inst) inst->SetPosition(inst->x, value.real);
  return true;
}

template <int32_t InstanceBox::*Side>
bool GetBoxSide(CInstance* inst, int32_t, RValue& out) {
  // Reads a side of the instance's box, or 0 with no instance.
  out.SetReal(inst ? inst->Box().*Side : 0);
  return true;
}

bool GetAlarm(CInstance* inst, int32_t index, RValue& out) {
  // The array index of alarm[...] passes through Slot with kAlarmCount before it reaches the
  // instance.
  out.SetReal(inst ? inst->GetAlarm(Slot(index, kAlarmCount)) : 0);
  return true;
}

bool SetAlarm(CInstance* inst, int32_t index, const RValue& value) {
  if (inst) inst->SetAlarm(Slot(index, kAlarmCount), ToInteger(value));
  return true;
}

// -1 while the image animates, otherwise the frame it stands on.
bool GetImageSingle(CInstance* inst, int32_t, RValue& out) {
  // With image_speed 0.5 this reads -1; with speed 0 and image_index 3 it reads 3.
  out.SetReal(!inst ? 0 : inst->image_speed != 0 ? -1 : inst->image_index);
  return true;
}

bool SetImageSingle(CInstance* inst, int32_t, const RValue& value) {
  if (!inst) return true;
  // A value of 0 or more freezes the image at that frame (2 stores index 2 and speed 0). A
  // negative value restarts animation at speed 1 and keeps the current index.
  if (value.real >= 0) {
    inst->image_index = value.real;
    inst->image_speed = 0;
  } else {
    inst->image_speed = 1;
  }
  NoteStepWork(*inst);
  return true;
}

// Null when there is no instance or when its sprite index names no sprite; the sprite getters
// below then read 0.
const CSprite* SpriteOf(const CInstance* inst) { return inst ? SpriteGet(inst->sprite_index) : nullptr; }

bool GetImageNumber(CInstance* inst, int32_t, RValue& out) {
  const CSprite* s = SpriteOf(inst);
  out.SetReal(s ? s->FrameCount() : 0);
  return true;
}

bool GetSpriteWidth(CInstance* inst, int32_t, RValue& out) {
  const CSprite* s = SpriteOf(inst);
  // The sprite size is multiplied by the instance's scale: a 32-pixel-wide sprite at image_xscale
  // 2 reads 64, and a negative scale gives a negative width.
  out.SetReal(s ? s->Width() * inst->image_xscale : 0);
  return true;
}

bool GetSpriteHeight(CInstance* inst, int32_t, RValue& out) {
  const CSprite* s = SpriteOf(inst);
  out.SetReal(s ? s->Height() * inst->image_yscale : 0);
  return true;
}

bool GetSpriteXOffset(CInstance* inst, int32_t, RValue& out) {
  const CSprite* s = SpriteOf(inst);
  // The origin is scaled in the same way as the size, so an origin at x 16 with xscale 0.5 reads
  // 8.
  out.SetReal(s ? s->XOrigin() * inst->image_xscale : 0);
  return true;
}

bool GetSpriteYOffset(CInstance* inst, int32_t, RValue& out) {
  const CSprite* s = SpriteOf(inst);
  out.SetReal(s ? s->YOrigin() * inst->image_yscale : 0);
  return true;
}

// Where a real field lies in an instance, for GetField's readers that skip the call; -1
// for fields of other types. A pointer to a data member holds that offset (the C++ ABI of
// every target we build for).
template <auto Field>
int32_t RealField() {
  // Only members of type double get an offset; members of any other type pass -1 to Register.
  if constexpr (std::is_same_v<decltype(Field), double CInstance::*>) {
    static_assert(sizeof(Field) == sizeof(std::ptrdiff_t));
    // The member pointer is copied to a local so that memcpy reads its bytes from an object,
    // without a reinterpret cast.
    const auto field = Field;
    std::ptrdiff_t offset = 0;
    std::memcpy(&offset, &field, sizeof offset);
    return static_cast<int32_t>(offset);
  } else {
    return -1;
  }
}

// A plain field, read and written.
template <auto Field>
void Plain(const char* name) {
  // Plain, ReadOnly, Work and Through differ only in the setter they register; each passes the
  // real-field offset with it.
  Register(name, &GetField<Field>, &SetField<Field>, RealField<Field>());
}

template <auto Field>
void ReadOnly(const char* name) {
  Register(name, &GetField<Field>, nullptr, RealField<Field>());
}

template <auto Field>
void Work(const char* name) {
  Register(name, &GetField<Field>, &SetWorkField<Field>, RealField<Field>());
}

template <auto Field, void (CInstance::*Setter)(double)>
void Through(const char* name) {
  Register(name, &GetField<Field>, &SetThroughReal<Setter>, RealField<Field>());
}

}  // namespace

void RegisterInstanceVariables() {
  // x and y register their own setters, which move the instance through SetPosition, yet keep the
  // offset for direct reads.
  Register("x", &GetField<&CInstance::x>, &SetX, RealField<&CInstance::x>());
  Register("y", &GetField<&CInstance::y>, &SetY, RealField<&CInstance::y>());
  Plain<&CInstance::xprevious>("xprevious");
  Plain<&CInstance::yprevious>("yprevious");
  Plain<&CInstance::xstart>("xstart");
  Plain<&CInstance::ystart>("ystart");
  Through<&CInstance::hspeed, &CInstance::SetHSpeed>("hspeed");
  Through<&CInstance::vspeed, &CInstance::SetVSpeed>("vspeed");
  Through<&CInstance::direction, &CInstance::SetDirection>("direction");
  Through<&CInstance::speed, &CInstance::SetSpeed>("speed");
  Work<&CInstance::friction>("friction");
  Work<&CInstance::gravity>("gravity");
  Plain<&CInstance::gravity_direction>("gravity_direction");
  // object_index, id and path_index are registered with a null setter and so cannot be assigned.
  ReadOnly<&CInstance::object_index>("object_index");
  ReadOnly<&CInstance::id>("id");
  Register("alarm", &GetAlarm, &SetAlarm);
  Plain<&CInstance::solid>("solid");
  Work<&CInstance::visible>("visible");
  Plain<&CInstance::persistent>("persistent");
  Through<&CInstance::depth, &CInstance::SetDepth>("depth");
  Register("bbox_left", &GetBoxSide<&InstanceBox::left>);
  Register("bbox_right", &GetBoxSide<&InstanceBox::right>);
  Register("bbox_top", &GetBoxSide<&InstanceBox::top>);
  Register("bbox_bottom", &GetBoxSide<&InstanceBox::bottom>);
  // sprite_index and mask_index are registered without an offset, so every read goes through
  // GetField.
  Register("sprite_index", &GetField<&CInstance::sprite_index>, &SetThroughInteger<&CInstance::SetSpriteIndex>);
  Work<&CInstance::image_index>("image_index");
  Register("image_single", &GetImageSingle, &SetImageSingle);
  Register("image_number", &GetImageNumber);
  Register("sprite_width", &GetSpriteWidth);
  Register("sprite_height", &GetSpriteHeight);
  Register("sprite_xoffset", &GetSpriteXOffset);
  Register("sprite_yoffset", &GetSpriteYOffset);
  Through<&CInstance::image_xscale, &CInstance::SetImageXScale>("image_xscale");
  Through<&CInstance::image_yscale, &CInstance::SetImageYScale>("image_yscale");
  Through<&CInstance::image_angle, &CInstance::SetImageAngle>("image_angle");
  Plain<&CInstance::image_alpha>("image_alpha");
  Plain<&CInstance::image_blend>("image_blend");
  Work<&CInstance::image_speed>("image_speed");
  Register("mask_index", &GetField<&CInstance::mask_index>, &SetThroughInteger<&CInstance::SetMaskIndex>);
  ReadOnly<&CInstance::path_index>("path_index");
  Through<&CInstance::path_position, &CInstance::SetPathPosition>("path_position");
  Through<&CInstance::path_positionprevious, &CInstance::SetPathPositionPrevious>("path_positionprevious");
  Plain<&CInstance::path_speed>("path_speed");
  Plain<&CInstance::path_scale>("path_scale");
  Plain<&CInstance::path_orientation>("path_orientation");
  Plain<&CInstance::path_endaction>("path_endaction");
  Work<&CInstance::timeline_index>("timeline_index");
  Plain<&CInstance::timeline_position>("timeline_position");
  Plain<&CInstance::timeline_speed>("timeline_speed");
}

}  // namespace hearth
