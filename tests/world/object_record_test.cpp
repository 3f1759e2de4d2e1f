/*
 * Tests object records, event inheritance and the object table. Objects written by
 * WriteObjectRecord are read back field by field, a version 400 record with nine event types is
 * read, and records with a bad argument kind count or version are refused. MakeObjects fills the
 * table with parents and code events so FindEvent, HasEventOfType and IsAncestor can be checked
 * through parents, grandparents and a parent loop.
 */
#include <gtest/gtest.h>

#include "base/sections.h"
#include "world/object.h"

namespace hearth {
namespace {

// A code action with one argument of kind 1 whose text is the code.
CAction CodeAction(const std::string& code) {
  CAction a;
  a.kind = ActionCode;
  a.execType = ExecCode;
  a.argumentCount = 1;
  a.argumentKindCount = 1;
  a.argumentKinds[0] = 1;
  a.argumentTextCount = 1;
  a.argumentTexts[0] = code;
  return a;
}

CEvent EventWith(std::initializer_list<std::string> codes) {
  CEvent e;
  for (const auto& c : codes) e.actions.push_back(CodeAction(c));
  return e;
}

// Installs objects: index -> (parent, events as (type, number)).
void MakeObjects(const std::vector<std::pair<int32_t, std::vector<std::pair<int, int>>>>& objects) {
  // Clearing first makes indices follow the list order from 0, named obj0, obj1 and so on.
  Objects().Clear();
  for (const auto& [parent, events] : objects) {
    auto o = std::make_unique<CObject>();
    o->parent = parent;
    for (auto [type, number] : events) {
      auto& list = o->events[type];
      // The event list grows so the event number fits; lower numbers stay empty.
      if (list.size() <= static_cast<size_t>(number)) list.resize(number + 1);
      list[number] = EventWith({"x = 1;"});
    }
    Objects().Add("obj" + std::to_string(Objects().Count()), std::move(o));
  }
}

TEST(ObjectRecord, RoundTripKeepsEveryFieldAndDropsEmptyEvents) {
  CObject o;
  o.sprite = 3;
  o.solid = true;
  o.visible = false;
  o.depth = -20;
  o.persistent = true;
  o.parent = 1;
  o.mask = 4;
  o.events[3].resize(3);
  o.events[3][2] = EventWith({"a = 1;", "b = 2;"});
  o.events[7].resize(11);
  o.events[7][10] = EventWith({"event_user(0);"});
  CAction question;
  question.libraryId = 1;
  question.actionId = 203;
  question.isQuestion = true;
  question.canApplyTo = true;
  question.mayBeRelative = true;
  question.execType = ExecFunction;
  question.functionName = "test_question_nobody_registers";
  question.argumentCount = 3;
  question.argumentKindCount = 3;
  question.argumentKinds = {0, 0, 4};
  question.argumentTextCount = 3;
  question.argumentTexts[0] = "x";
  question.argumentTexts[2] = "\"text\"";
  question.appliesTo = -2;
  question.relative = true;
  question.negate = true;
  o.events[0].resize(1);
  o.events[0][0].actions.push_back(question);

  CStream s;
  WriteObjectRecord(s, o);
  s.Seek(0);
  auto back = ReadObjectRecord(s);
  ASSERT_TRUE(back);
  // Nothing left over shows the reader took exactly the bytes the writer wrote.
  EXPECT_EQ(s.Remaining(), 0);
  EXPECT_EQ(back->sprite, 3);
  EXPECT_TRUE(back->solid);
  EXPECT_FALSE(back->visible);
  EXPECT_EQ(back->depth, -20);
  EXPECT_EQ(back->parent, 1);
  EXPECT_EQ(back->mask, 4);
  ASSERT_EQ(back->events[3].size(), 3u);
  // The empty slots before event 3/2 still round-trip, with no actions.
  EXPECT_EQ(back->events[3][0].Count(), 0);
  EXPECT_EQ(back->events[3][2].actions[1].argumentTexts[0], "b = 2;");
  EXPECT_EQ(back->events[7][10].Count(), 1);
  const CAction& q = back->events[0][0].actions[0];
  EXPECT_EQ(q.actionId, 203);
  EXPECT_TRUE(q.isQuestion && q.canApplyTo && q.mayBeRelative && q.relative && q.negate);
  EXPECT_EQ(q.functionName, "test_question_nobody_registers");
  EXPECT_EQ(q.functionRef, -1);  // not registered (and no resolver in a fresh process)
  EXPECT_EQ(q.argumentKinds[2], 4);
  EXPECT_EQ(q.argumentTexts[2], "\"text\"");
  EXPECT_EQ(q.appliesTo, -2);
}

TEST(ObjectRecord, OlderVersionHasNineEventTypes) {
  CStream s;
  // Version 400, then the seven object integers.
  s.WriteInteger(400);
  for (int32_t v : {-1, 0, 1, 0, 0, -1, -1}) s.WriteInteger(v);  // sprite..mask
  // Each of the nine event types ends with -1; type 8 first holds event number 0.
  for (int type = 0; type <= 8; ++type) {
    if (type == 8) {
      s.WriteInteger(0);
      WriteEventRecord(s, EventWith({"draw_self();"}));
    }
    s.WriteInteger(-1);
  }
  // The marker after the record must be the next integer read.
  s.WriteInteger(12345);  // what follows
  s.Seek(0);
  auto o = ReadObjectRecord(s);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->events[8][0].Count(), 1);
  EXPECT_EQ(s.ReadInteger(), 12345);
}

TEST(ObjectRecord, DamagedRecords) {
  CAction tooMany = CodeAction("x = 1;");
  CStream base;
  WriteActionRecord(base, tooMany);
  // Patch the kind count (after version, 3 ints, 3 booleans, exec type, two strings
  // and the argument count) to 9.
  const size_t kindCountAt = 4 * 8 + 4 + 4 + tooMany.codeText.size() + 4;
  CStream nine{std::vector<uint8_t>(base.Bytes())};
  nine.Seek(static_cast<int64_t>(kindCountAt));
  nine.WriteInteger(9);
  nine.Seek(0);
  CAction a;
  // A kind count of 9 makes the read fail.
  EXPECT_FALSE(ReadActionRecord(nine, a));

  CStream wrongVersion;
  WriteObjectRecord(wrongVersion, CObject{});
  wrongVersion.Seek(0);
  // The version is overwritten with 401, which ReadObjectRecord refuses with nullptr.
  wrongVersion.WriteInteger(401);
  wrongVersion.Seek(0);
  EXPECT_EQ(ReadObjectRecord(wrongVersion), nullptr);
}

TEST(Events, InheritanceAndEmptyEvents) {
  // 0: parent with step and collision-with-2 events; 1: child of 0 with an empty step
  // event; 2: grandparent of 4; 3: child of 2; 4: child of 3.
  MakeObjects({{-1, {{3, 0}, {4, 2}}}, {0, {}}, {-1, {}}, {2, {}}, {3, {}}});
  Objects().Get(1)->events[3].resize(1);  // empty: does not hide the parent's
  FoundEvent step = FindEvent(1, 3, 0);
  ASSERT_NE(step.event, nullptr);
  // The step event comes from parent 0, reported as its owner.
  EXPECT_EQ(step.owner, 0);
  EXPECT_EQ(FindEvent(1, 3, 1).event, nullptr);
  // Collision with 2's descendant 4 is served by the event with 2, inherited from 0.
  FoundEvent hit = FindEvent(1, 4, 4);
  ASSERT_NE(hit.event, nullptr);
  EXPECT_EQ(hit.owner, 0);
  // Collision with object 1, not a descendant of 2, finds nothing.
  EXPECT_EQ(FindEvent(1, 4, 1).event, nullptr);
  EXPECT_TRUE(HasEventOfType(1, 3));
  EXPECT_FALSE(HasEventOfType(2, 3));
  // 4's parent is 3 and 3's is 2; an object is not its own ancestor, and 0 is parent, not child,
  // of 1.
  EXPECT_TRUE(IsAncestor(4, 2));
  EXPECT_FALSE(IsAncestor(4, 4));
  EXPECT_FALSE(IsAncestor(0, 1));
}

TEST(Events, ParentLoopsDoNotHang) {
  // Objects 0 and 1 are each other's parents; each lookup must still end.
  MakeObjects({{1, {}}, {0, {}}});
  EXPECT_EQ(FindEvent(0, 3, 0).event, nullptr);
  EXPECT_FALSE(HasEventOfType(0, 3));
  EXPECT_FALSE(IsAncestor(0, 5));
}

TEST(ObjectTable, AddDeleteAndNames) {
  Objects().Clear();
  EXPECT_EQ(AddObject(), 0);
  EXPECT_EQ(AddObject(), 1);
  // New objects are named __newobject plus their index.
  EXPECT_EQ(ObjectName(1), "__newobject1");
  EXPECT_EQ(FindObject("__newobject1"), 1);
  EXPECT_TRUE(DeleteObject(0));
  EXPECT_FALSE(DeleteObject(0));
  EXPECT_EQ(ObjectName(0), "<undefined>");
  // Deleting leaves the slot, so the count stays 2 and the name becomes <undefined>.
  EXPECT_EQ(ObjectCount(), 2);
  EXPECT_EQ(GetOrCreateEvent(1, 2, 5)->Count(), 0);
  // GetOrCreateEvent makes an empty event, which GetEvent still answers with nullptr; type 11 and
  // number -1 are refused.
  EXPECT_EQ(GetEvent(1, 2, 5), nullptr);
  EXPECT_EQ(GetOrCreateEvent(1, 11, 0), nullptr);
  EXPECT_EQ(GetOrCreateEvent(1, 2, -1), nullptr);
}

}  // namespace
}  // namespace hearth
