// Version of the core library, shown by the CLI and the about box.
namespace qrt {
const char* CoreVersion() { return "1.0.0"; }
}  // namespace qrt
