/*
 * Writes and reads the per-instance and per-room records of a save file, field by field in a fixed
 * order. Each Read function mirrors its Write counterpart, so a field added to one must be added
 * to the other at the same place. Readers check as they go: booleans must be 0 or 1, counts must
 * not be negative, fixed counts must equal the array sizes, room records must carry kSaveVersion,
 * and instances must name an existing object. Any breach throws SaveFileDamaged through Damaged.
 * ReadRoomState builds a fresh CRoom and fills it through ReadInstanceState and ReadTile.
 */
#include "saving/save_records.h"

#include <string>

#include "code/variable_list.h"
#include "world/instance.h"
#include "world/object.h"
#include "world/room.h"

namespace hearth {

namespace {

// This is the one throw point for every check in this file, so each check stays a single line.
void Damaged(const char* what) { throw SaveFileDamaged(what); }

// Lists are written in their own stream form; ReadCheckedVariables is the matching reader.
void WriteVariables(CStream& s, const CVariableList& list) { list.SaveToStream(s); }

// The order here is three flags and an index, then position, tiling, scale, speed, blend and
// alpha. ReadBackground reads the same order.
void WriteBackground(CStream& s, const CBack& b) {
  s.WriteBoolean(b.background_visible);
  s.WriteBoolean(b.background_foreground);
  s.WriteInteger(b.background_index);
  s.WriteReal(b.background_x);
  s.WriteReal(b.background_y);
  s.WriteBoolean(b.background_htiled);
  s.WriteBoolean(b.background_vtiled);
  s.WriteReal(b.background_xscale);
  s.WriteReal(b.background_yscale);
  s.WriteReal(b.background_hspeed);
  s.WriteReal(b.background_vspeed);
  s.WriteInteger(b.background_blend);
  s.WriteReal(b.background_alpha);
}

// Booleans go through ReadStrictBoolean, so a stored 2 throws instead of reading as true.
void ReadBackground(CStream& s, CBack& b) {
  b.background_visible = ReadStrictBoolean(s);
  b.background_foreground = ReadStrictBoolean(s);
  b.background_index = s.ReadInteger();
  b.background_x = s.ReadReal();
  b.background_y = s.ReadReal();
  b.background_htiled = ReadStrictBoolean(s);
  b.background_vtiled = ReadStrictBoolean(s);
  b.background_xscale = s.ReadReal();
  b.background_yscale = s.ReadReal();
  b.background_hspeed = s.ReadReal();
  b.background_vspeed = s.ReadReal();
  b.background_blend = s.ReadInteger();
  b.background_alpha = s.ReadReal();
}

void WriteView(CStream& s, const CView& v) {
  s.WriteBoolean(v.view_visible);
  // The eight view and port integers come before the angle, and the five border, speed and object
  // integers come after it.
  for (int32_t n : {v.view_xview, v.view_yview, v.view_wview, v.view_hview, v.view_xport, v.view_yport,
                    v.view_wport, v.view_hport})
    s.WriteInteger(n);
  s.WriteReal(v.view_angle);
  for (int32_t n : {v.view_hborder, v.view_vborder, v.view_hspeed, v.view_vspeed, v.view_object})
    s.WriteInteger(n);
}

void ReadView(CStream& s, CView& v) {
  v.view_visible = ReadStrictBoolean(s);
  // A list of pointers keeps the read order identical to WriteView's list of values.
  for (int32_t* n : {&v.view_xview, &v.view_yview, &v.view_wview, &v.view_hview, &v.view_xport, &v.view_yport,
                     &v.view_wport, &v.view_hport})
    *n = s.ReadInteger();
  v.view_angle = s.ReadReal();
  for (int32_t* n : {&v.view_hborder, &v.view_vborder, &v.view_hspeed, &v.view_vspeed, &v.view_object})
    *n = s.ReadInteger();
}

void WriteTile(CStream& s, const RTile& t) {
  s.WriteReal(t.x);
  s.WriteReal(t.y);
  // Background index and the source rectangle are written as integers, between the real position
  // and the real depth.
  for (int32_t n : {t.background, t.left, t.top, t.width, t.height}) s.WriteInteger(n);
  s.WriteReal(t.depth);
  s.WriteInteger(t.id);
  s.WriteReal(t.xscale);
  s.WriteReal(t.yscale);
  s.WriteInteger(t.blend);
  s.WriteReal(t.alpha);
  s.WriteBoolean(t.visible);
}

RTile ReadTile(CStream& s) {
  RTile t;
  t.x = s.ReadReal();
  t.y = s.ReadReal();
  for (int32_t* n : {&t.background, &t.left, &t.top, &t.width, &t.height}) *n = s.ReadInteger();
  t.depth = s.ReadReal();
  t.id = s.ReadInteger();
  t.xscale = s.ReadReal();
  t.yscale = s.ReadReal();
  t.blend = s.ReadInteger();
  t.alpha = s.ReadReal();
  t.visible = ReadStrictBoolean(s);
  return t;
}

// The background and view arrays have a fixed size, so the stored count must equal the constant.
// Any other value means every record after it would be read out of step.
void ReadFixedCount(CStream& s, int32_t expected, const char* what) {
  if (s.ReadInteger() != expected) Damaged(what);
}

}  // namespace

// The list reader quietly gives an empty list for another version; in a save file
// that can only be damage.
void ReadCheckedVariables(CStream& s, CVariableList& list) {
  // The position is saved and restored, so LoadFromStream still reads the version it expects
  // first.
  const int64_t at = s.Position();
  if (s.ReadInteger() != kVariableListVersion) Damaged("variable list version");
  s.SetPosition(at);
  list.LoadFromStream(s);
}

int32_t ReadCount(CStream& s) {
  const int32_t n = s.ReadInteger();
  // Zero is allowed and means an empty list.
  if (n < 0) Damaged("negative count");
  return n;
}

bool ReadStrictBoolean(CStream& s) {
  const int32_t v = s.ReadInteger();
  // For example, 0 gives false, 1 gives true, and 2 throws.
  if (v != 0 && v != 1) Damaged("boolean");
  return v == 1;
}

// The box is split in the record: its precise flag comes right after depth, and its four edges
// come after the thirteen motion reals. ReadInstanceState must follow the same split.
void WriteInstanceState(CStream& s, const CInstance& i) {
  s.WriteInteger(i.id);
  s.WriteInteger(i.sprite_index);
  for (double r : {i.image_index, i.image_speed, i.image_xscale, i.image_yscale, i.image_angle, i.image_alpha})
    s.WriteReal(r);
  s.WriteInteger(i.image_blend);
  s.WriteInteger(i.mask_index);
  s.WriteReal(i.depth);
  const InstanceBox& box = i.Box();
  s.WriteBoolean(box.precise);
  for (double r : {i.x, i.y, i.xstart, i.ystart, i.xprevious, i.yprevious, i.direction, i.speed, i.friction,
                   i.gravity_direction, i.gravity, i.hspeed, i.vspeed})
    s.WriteReal(r);
  for (int32_t n : {box.left, box.right, box.top, box.bottom}) s.WriteInteger(n);
  s.WriteBoolean(i.visible);
  s.WriteBoolean(i.solid);
  s.WriteBoolean(i.persistent);
  s.WriteInteger(i.object_index);
  // Alarms are written without a count, so the reader reads as many values as its own alarm array
  // holds.
  for (int32_t a : i.alarm) s.WriteInteger(a);
  s.WriteBoolean(i.destroyed);
  s.WriteBoolean(i.deactivated);
  s.WriteInteger(i.path_index);
  for (double r : {i.path_position, i.path_positionprevious, i.path_speed, i.path_scale, i.path_orientation})
    s.WriteReal(r);
  s.WriteInteger(i.path_endaction);
  s.WriteReal(i.pathOriginX);
  s.WriteReal(i.pathOriginY);
  s.WriteInteger(i.timeline_index);
  s.WriteReal(i.timeline_position);
  s.WriteReal(i.timeline_speed);
  s.WriteString(i.creationCode);
  WriteVariables(s, i.localVariables);
}

std::unique_ptr<CInstance> ReadInstanceState(CStream& s) {
  // The id is read first because the instance is constructed with it.
  const int32_t id = s.ReadInteger();
  auto inst = std::make_unique<CInstance>(id, -1);
  CInstance& i = *inst;
  i.sprite_index = s.ReadInteger();
  for (double* r : {&i.image_index, &i.image_speed, &i.image_xscale, &i.image_yscale, &i.image_angle,
                    &i.image_alpha})
    *r = s.ReadReal();
  i.image_blend = s.ReadInteger();
  i.mask_index = s.ReadInteger();
  i.depth = s.ReadReal();
  // The box is collected in a local and set once with SetBox, since its flag and edges are read at
  // different points.
  InstanceBox box;
  box.precise = ReadStrictBoolean(s);
  for (double* r : {&i.x, &i.y, &i.xstart, &i.ystart, &i.xprevious, &i.yprevious, &i.direction, &i.speed,
                    &i.friction, &i.gravity_direction, &i.gravity, &i.hspeed, &i.vspeed})
    *r = s.ReadReal();
  for (int32_t* n : {&box.left, &box.right, &box.top, &box.bottom}) *n = s.ReadInteger();
  i.SetBox(box);
  i.visible = ReadStrictBoolean(s);
  i.solid = ReadStrictBoolean(s);
  i.persistent = ReadStrictBoolean(s);
  i.object_index = s.ReadInteger();
  // Every instance belongs to an object of the running game: events, parents and
  // defaults are looked up through it.
  if (!ObjectExists(i.object_index)) Damaged("instance of an object that does not exist");
  // The object is checked before the rest of the record is read, so a bad object index fails
  // early.
  for (int32_t& a : i.alarm) a = s.ReadInteger();
  i.destroyed = ReadStrictBoolean(s);
  i.deactivated = ReadStrictBoolean(s);
  i.path_index = s.ReadInteger();
  for (double* r : {&i.path_position, &i.path_positionprevious, &i.path_speed, &i.path_scale, &i.path_orientation})
    *r = s.ReadReal();
  i.path_endaction = s.ReadInteger();
  i.pathOriginX = s.ReadReal();
  i.pathOriginY = s.ReadReal();
  i.timeline_index = s.ReadInteger();
  i.timeline_position = s.ReadReal();
  i.timeline_speed = s.ReadReal();
  i.creationCode = s.ReadString();
  // A local variable list of another version throws here instead of being read as empty.
  ReadCheckedVariables(s, i.localVariables);
  return inst;
}

void WriteRoomState(CStream& s, const CRoom& room) {
  // Every room record starts with the save version, which ReadRoomState checks first.
  s.WriteInteger(kSaveVersion);
  s.WriteString(room.room_caption);
  s.WriteInteger(room.room_width);
  s.WriteInteger(room.room_height);
  s.WriteInteger(room.room_speed);
  s.WriteBoolean(room.room_persistent);
  s.WriteInteger(room.background_color);
  s.WriteBoolean(room.background_showcolor);
  s.WriteString(room.creationCode);
  // Counts are stored even for the fixed arrays, so ReadFixedCount can detect a record written
  // with other sizes.
  s.WriteInteger(kRoomBackgrounds);
  for (const CBack& b : room.backgrounds) WriteBackground(s, b);
  s.WriteBoolean(room.view_enabled);
  s.WriteInteger(kRoomViews);
  for (const CView& v : room.views) WriteView(s, v);
  // Active instances come first, then deactivated ones, each list with its own count, then the
  // tiles.
  s.WriteInteger(static_cast<int32_t>(room.instances.All().size()));
  for (const CInstance* inst : room.instances.All()) WriteInstanceState(s, *inst);
  s.WriteInteger(static_cast<int32_t>(room.instances.Deactivated().size()));
  for (const CInstance* inst : room.instances.Deactivated()) WriteInstanceState(s, *inst);
  s.WriteInteger(static_cast<int32_t>(room.tiles.size()));
  for (const RTile& t : room.tiles) WriteTile(s, t);
}

std::unique_ptr<CRoom> ReadRoomState(CStream& s) {
  // This is a per-room check, so one stale room record makes the whole load fail.
  if (s.ReadInteger() != kSaveVersion) Damaged("room record version");
  auto room = std::make_unique<CRoom>();
  CRoom& r = *room;
  r.room_caption = s.ReadString();
  r.room_width = s.ReadInteger();
  r.room_height = s.ReadInteger();
  r.room_speed = s.ReadInteger();
  r.room_persistent = ReadStrictBoolean(s);
  r.background_color = s.ReadInteger();
  r.background_showcolor = ReadStrictBoolean(s);
  r.creationCode = s.ReadString();
  ReadFixedCount(s, kRoomBackgrounds, "background count");
  for (CBack& b : r.backgrounds) ReadBackground(s, b);
  r.view_enabled = ReadStrictBoolean(s);
  ReadFixedCount(s, kRoomViews, "view count");
  for (CView& v : r.views) ReadView(s, v);
  // The lists are filled as records arrive, so a damaged count ends at the stream's
  // end rather than in one large allocation.
  for (int32_t n = ReadCount(s); n > 0; --n) r.instances.Add(ReadInstanceState(s));
  // Deactivated instances go back into their own list with AddDeactivated, not into the active
  // one.
  for (int32_t n = ReadCount(s); n > 0; --n) r.instances.AddDeactivated(ReadInstanceState(s));
  for (int32_t n = ReadCount(s); n > 0; --n) r.tiles.push_back(ReadTile(s));
  return room;
}

}  // namespace hearth
