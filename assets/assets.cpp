// The resources of this library are attached by qt_add_resources; this unit
// only gives the library an object file of its own.
namespace brev {
int assetsLinked = 1;
}
