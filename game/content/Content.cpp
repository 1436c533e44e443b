// Build content: scenes, templates and settings of this build.
