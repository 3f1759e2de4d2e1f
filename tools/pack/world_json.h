#pragma once
// Objects, time lines and rooms in project files.

#include "project_json.h"
#include "world/object.h"
#include "world/room.h"
#include "world/time_line.h"

namespace hearth::pack {

// objects/NAME.json with its code files in objects/NAME/.
std::unique_ptr<CObject> ReadObjectFile(const fs::path& root, const std::string& name, const ProjectNames& names);
void WriteObjectFile(const fs::path& root, const std::string& name, const CObject& object, const ProjectNames& names);

// timelines/NAME.json with its code files in timelines/NAME/.
std::unique_ptr<CTimeLine> ReadTimeLineFile(const fs::path& root, const std::string& name,
                                            const ProjectNames& names);
void WriteTimeLineFile(const fs::path& root, const std::string& name, CTimeLine& timeLine,
                       const ProjectNames& names);

// rooms/NAME.json, its creation code in rooms/NAME.hsc.
std::unique_ptr<CRoom> ReadRoomFile(const fs::path& root, const std::string& name, const ProjectNames& names);
void WriteRoomFile(const fs::path& root, const std::string& name, const CRoom& room, const ProjectNames& names);

}  // namespace hearth::pack
