/*
 * Fills bake settings with the project's agent radius and height, leaving the other fields at
 * their defaults.
 */
#include "engine/navigation/NavMeshBuildSettings.h"

#include "engine/scene/ProjectSettings.h"

namespace engine {

NavMeshBuildSettings NavMeshBuildSettings::FromProject() {
    NavMeshBuildSettings s;
    s.agentRadius = ProjectSettings::Current().agentRadius;
    s.agentHeight = ProjectSettings::Current().agentHeight;
    return s;
}

}  // namespace engine
