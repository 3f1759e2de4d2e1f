/*
 * Reads and writes objects, timelines and rooms as JSON under objects/, timelines/ and rooms/,
 * using ProjectNames to turn resource indexes into names and back. Each reader walks its nested
 * lists with one Fields per item, whose where text such as "event i" or "instance i" names the
 * failing entry. It calls RejectUnknown on each item and then on the whole file. Action lists go
 * through ReadActionList and WriteActionList with the resource's own folder. Instance creation
 * code stays inline in the room JSON and is recorded for the compile check.
 */
#include "world_json.h"

#include "actions_json.h"
#include "event_numbers.h"
#include "world/event_names.h"

namespace hearth::pack {

std::unique_ptr<CObject> ReadObjectFile(const fs::path& root, const std::string& name, const ProjectNames& names) {
  const fs::path file = root / "objects" / (name + ".json");
  const Json json = ReadJsonFile(file);
  const Fields f(json, file);
  auto o = std::make_unique<CObject>();
  // A null or absent sprite, parent or mask reads as -1, and an unknown name fails.
  o->sprite = ResolveName(f, "sprite", names.sprites, "sprite");
  o->solid = f.Bool("solid", false);
  o->visible = f.Bool("visible", true);
  o->depth = f.Int("depth", 0);
  o->persistent = f.Bool("persistent", false);
  o->parent = ResolveName(f, "parent", names.objects, "object");
  o->mask = ResolveName(f, "mask", names.sprites, "sprite");
  if (f.Has("events")) {
    const Json& events = f.At("events");
    if (!events.is_array()) f.Fail("\"events\" must be a list");
    for (size_t i = 0; i < events.size(); ++i) {
      const Fields e(events[i], file, "event " + std::to_string(i));
      const std::string typeName = e.String("type", "");
      // A negative result means the type name is unknown, which is an error here.
      const int type = EventTypeFromName(typeName);
      if (type < 0) e.Fail("unknown event type \"" + typeName + "\"");
      const int32_t number = ReadEventNumber(e, type, names);
      // Numbers are kept within 0 to 99999 because the type's list is grown to number + 1 entries.
      if (number < 0 || number >= 100000) e.Fail("event number out of range");
      CEvent* slot = nullptr;
      auto& list = o->events[type];
      // Gaps below the number are filled with empty events, which WriteObjectFile skips.
      if (static_cast<size_t>(number) >= list.size()) list.resize(static_cast<size_t>(number) + 1);
      slot = &list[number];
      // A slot that already holds actions means the same type and number was listed twice.
      if (slot->Count() > 0) e.Fail("the event is given twice");
      *slot = ReadActionList(e, root / "objects" / name, names);
      e.RejectUnknown();
    }
  }
  f.RejectUnknown();
  return o;
}

void WriteObjectFile(const fs::path& root, const std::string& name, const CObject& o, const ProjectNames& names) {
  Json j;
  j["sprite"] = NameOrNull(names.sprites, o.sprite);
  j["solid"] = o.solid;
  j["visible"] = o.visible;
  j["depth"] = o.depth;
  j["persistent"] = o.persistent;
  j["parent"] = NameOrNull(names.objects, o.parent);
  j["mask"] = NameOrNull(names.sprites, o.mask);
  Json events = Json::array();
  // Events are written by type and then by number, and only those that hold actions.
  for (int type = 0; type < kEventTypeCount; ++type) {
    for (size_t number = 0; number < o.events[type].size(); ++number) {
      const CEvent& event = o.events[type][number];
      if (event.Count() == 0) continue;
      Json e;
      e["type"] = EventTypeName(type);
      std::string stem = EventTypeName(type);
      WriteEventNumber(e, type, static_cast<int32_t>(number), names);
      // The stem for action files is the type name plus, for collision events, the other object's
      // name, and otherwise the number; number 2 of a type gives "<type>_2".
      if (type == ev_collision) {
        // An index with no object name gives an empty suffix, because Name returns "" for it.
        stem += "_" + names.objects.Name(static_cast<int32_t>(number));
      } else {
        stem += "_" + std::to_string(number);
      }
      WriteActionList(e, event, root / "objects" / name, stem, names);
      events.push_back(e);
    }
  }
  j["events"] = events;
  WriteJsonFile(root / "objects" / (name + ".json"), j);
}

std::unique_ptr<CTimeLine> ReadTimeLineFile(const fs::path& root, const std::string& name,
                                            const ProjectNames& names) {
  const fs::path file = root / "timelines" / (name + ".json");
  const Json json = ReadJsonFile(file);
  const Fields f(json, file);
  auto t = std::make_unique<CTimeLine>();
  if (f.Has("moments")) {
    const Json& moments = f.At("moments");
    if (!moments.is_array()) f.Fail("\"moments\" must be a list");
    for (size_t i = 0; i < moments.size(); ++i) {
      const Fields m(moments[i], file, "moment " + std::to_string(i));
      // step is required, and Has is tested first so the 0 default is never taken for a given
      // step.
      if (!m.Has("step")) m.Fail("missing field \"step\"");
      const int32_t step = m.Int("step", 0);
      if (step < 0) m.Fail("field \"step\" cannot be negative");
      // FindMoment is negative when no moment has this step, so a repeated step is refused.
      if (t->FindMoment(step) >= 0) m.Fail("step " + std::to_string(step) + " is given twice");
      const int index = t->AddMoment(step);
      *t->MomentEvent(index) = ReadActionList(m, root / "timelines" / name, names);
      m.RejectUnknown();
    }
  }
  f.RejectUnknown();
  return t;
}

void WriteTimeLineFile(const fs::path& root, const std::string& name, CTimeLine& t, const ProjectNames& names) {
  Json moments = Json::array();
  for (int i = 0; i < t.Count(); ++i) {
    Json m;
    m["step"] = t.MomentStep(i);
    // The stem step_<n> comes from the step value, so each moment's code files get distinct names.
    WriteActionList(m, *t.MomentEvent(i), root / "timelines" / name, "step_" + std::to_string(t.MomentStep(i)),
                    names);
    moments.push_back(m);
  }
  WriteJsonFile(root / "timelines" / (name + ".json"), Json{{"moments", moments}});
}

std::unique_ptr<CRoom> ReadRoomFile(const fs::path& root, const std::string& name, const ProjectNames& names) {
  const fs::path file = root / "rooms" / (name + ".json");
  const Json json = ReadJsonFile(file);
  const Fields f(json, file);
  auto room = std::make_unique<CRoom>();
  CRoom& r = *room;
  r.room_caption = f.String("caption", "");
  r.room_width = f.Int("width", 640);
  r.room_height = f.Int("height", 480);
  r.room_speed = f.Int("speed", 30);
  r.room_persistent = f.Bool("persistent", false);
  r.background_color = f.Int("background_color", 12632256);
  r.background_showcolor = f.Bool("show_background_color", true);
  if (f.Has("creation_code")) {
    // The file is named relative to the rooms folder, matching WriteRoomFile, which writes
    // rooms/<name>.hsc and stores only the file name.
    r.creationCode = ReadCodeField(f, "creation_code", root / "rooms");
  }
  if (f.Has("backgrounds")) {
    const Json& list = f.At("backgrounds");
    // Entries fill background slots from 0, and slots past the end of the list keep their
    // defaults.
    if (!list.is_array() || list.size() > kRoomBackgrounds) f.Fail("\"backgrounds\" must be a list of at most 8");
    for (size_t i = 0; i < list.size(); ++i) {
      const Fields b(list[i], file, "background " + std::to_string(i));
      CBack& back = r.backgrounds[i];
      back.background_visible = b.Bool("visible", false);
      back.background_foreground = b.Bool("foreground", false);
      back.background_index = ResolveName(b, "background", names.backgrounds, "background");
      back.background_x = b.Int("x", 0);
      back.background_y = b.Int("y", 0);
      back.background_htiled = b.Bool("htiled", true);
      back.background_vtiled = b.Bool("vtiled", true);
      back.background_hspeed = b.Int("hspeed", 0);
      back.background_vspeed = b.Int("vspeed", 0);
      back.stretch = b.Bool("stretch", false);
      b.RejectUnknown();
    }
  }
  r.view_enabled = f.Bool("views_enabled", false);
  if (f.Has("views")) {
    const Json& list = f.At("views");
    // Entries fill view slots from 0, and slots past the end of the list keep their defaults.
    if (!list.is_array() || list.size() > kRoomViews) f.Fail("\"views\" must be a list of at most 8");
    for (size_t i = 0; i < list.size(); ++i) {
      const Fields v(list[i], file, "view " + std::to_string(i));
      CView& view = r.views[i];
      view.view_visible = v.Bool("visible", false);
      view.view_xview = v.Int("xview", 0);
      view.view_yview = v.Int("yview", 0);
      view.view_wview = v.Int("wview", 640);
      view.view_hview = v.Int("hview", 480);
      view.view_xport = v.Int("xport", 0);
      view.view_yport = v.Int("yport", 0);
      view.view_wport = v.Int("wport", 640);
      view.view_hport = v.Int("hport", 480);
      view.view_hborder = v.Int("hborder", 32);
      view.view_vborder = v.Int("vborder", 32);
      view.view_hspeed = v.Int("hspeed", -1);
      view.view_vspeed = v.Int("vspeed", -1);
      view.view_object = ResolveName(v, "follow", names.objects, "object");
      v.RejectUnknown();
    }
  }
  if (f.Has("instances")) {
    const Json& list = f.At("instances");
    if (!list.is_array()) f.Fail("\"instances\" must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
      const Fields in(list[i], file, "instance " + std::to_string(i));
      RRoomInstance inst;
      // Has is tested because ResolveName would read an absent object as -1.
      if (!in.Has("object")) in.Fail("missing field \"object\"");
      inst.object = ResolveName(in, "object", names.objects, "object");
      inst.x = in.Int("x", 0);
      inst.y = in.Int("y", 0);
      inst.id = in.Int("id", 0);
      // Any id below 100000, including the default 0, fails, so every instance needs an explicit
      // id.
      if (inst.id < 100000) in.Fail("instance ids start at 100000");
      // The inline code is converted to CRLF and, when non-empty, added to CollectedCode with the
      // instance id, so compile errors can name the instance.
      inst.creationCode = ToStoredLineEnds(in.String("code", ""));
      if (!inst.creationCode.empty()) {
        CollectedCode().push_back({inst.creationCode, file, "code of instance " + std::to_string(inst.id)});
      }
      in.RejectUnknown();
      r.placedInstances.push_back(std::move(inst));
    }
  }
  if (f.Has("tiles")) {
    const Json& list = f.At("tiles");
    if (!list.is_array()) f.Fail("\"tiles\" must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
      const Fields t(list[i], file, "tile " + std::to_string(i));
      RTile tile;
      tile.x = t.Int("x", 0);
      tile.y = t.Int("y", 0);
      tile.background = ResolveName(t, "background", names.backgrounds, "background");
      tile.left = t.Int("left", 0);
      tile.top = t.Int("top", 0);
      tile.width = t.Int("width", 0);
      tile.height = t.Int("height", 0);
      tile.depth = t.Int("depth", 0);
      tile.id = t.Int("id", 0);
      t.RejectUnknown();
      r.tiles.push_back(tile);
    }
  }
  f.RejectUnknown();
  return room;
}

void WriteRoomFile(const fs::path& root, const std::string& name, const CRoom& r, const ProjectNames& names) {
  Json j;
  j["caption"] = r.room_caption;
  j["width"] = r.room_width;
  j["height"] = r.room_height;
  j["speed"] = r.room_speed;
  j["persistent"] = r.room_persistent;
  j["background_color"] = r.background_color;
  j["show_background_color"] = r.background_showcolor;
  if (!r.creationCode.empty()) {
    // Creation code goes to its own file with plain line feeds, and ReadCodeField converts it back
    // to stored line ends.
    WriteTextFile(root / "rooms" / (name + ".hsc"), ToFileLineEnds(r.creationCode));
    j["creation_code"] = name + ".hsc";
  }
  Json backs = Json::array();
  // Every background slot is written, used or not, so reading the file back fills the same slots.
  for (const CBack& b : r.backgrounds) {
    backs.push_back(Json{{"visible", b.background_visible},
                         {"foreground", b.background_foreground},
                         {"background", NameOrNull(names.backgrounds, b.background_index)},
                         {"x", static_cast<int32_t>(b.background_x)},
                         {"y", static_cast<int32_t>(b.background_y)},
                         {"htiled", b.background_htiled},
                         {"vtiled", b.background_vtiled},
                         {"hspeed", static_cast<int32_t>(b.background_hspeed)},
                         {"vspeed", static_cast<int32_t>(b.background_vspeed)},
                         {"stretch", b.stretch}});
  }
  j["backgrounds"] = backs;
  j["views_enabled"] = r.view_enabled;
  Json views = Json::array();
  // Every view slot is written, used or not, so reading the file back fills the same slots.
  for (const CView& v : r.views) {
    views.push_back(Json{{"visible", v.view_visible},  {"xview", v.view_xview},     {"yview", v.view_yview},
                         {"wview", v.view_wview},      {"hview", v.view_hview},     {"xport", v.view_xport},
                         {"yport", v.view_yport},      {"wport", v.view_wport},     {"hport", v.view_hport},
                         {"hborder", v.view_hborder},  {"vborder", v.view_vborder}, {"hspeed", v.view_hspeed},
                         {"vspeed", v.view_vspeed},    {"follow", NameOrNull(names.objects, v.view_object)}});
  }
  j["views"] = views;
  Json instances = Json::array();
  for (const RRoomInstance& in : r.placedInstances) {
    Json i{{"object", NameOrNull(names.objects, in.object)},
           {"x", static_cast<int32_t>(in.x)},
           {"y", static_cast<int32_t>(in.y)},
           {"id", in.id}};
    // Code stays inline with plain line feeds and is left out when empty, which reads back as
    // empty code.
    if (!in.creationCode.empty()) i["code"] = ToFileLineEnds(in.creationCode);
    instances.push_back(i);
  }
  j["instances"] = instances;
  Json tiles = Json::array();
  for (const RTile& t : r.tiles) {
    tiles.push_back(Json{{"x", static_cast<int32_t>(t.x)},
                         {"y", static_cast<int32_t>(t.y)},
                         {"background", NameOrNull(names.backgrounds, t.background)},
                         {"left", t.left},
                         {"top", t.top},
                         {"width", t.width},
                         {"height", t.height},
                         {"depth", static_cast<int32_t>(t.depth)},
                         {"id", t.id}});
  }
  j["tiles"] = tiles;
  WriteJsonFile(root / "rooms" / (name + ".json"), j);
}

}  // namespace hearth::pack
