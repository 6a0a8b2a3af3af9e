// One page of the layer itself, one of a layer above it.
const char *ownModule = "BrightPath.Core";
const char *pageModule = "BrightPath.Prepare";
