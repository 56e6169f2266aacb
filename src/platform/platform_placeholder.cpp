// Replaced by the platform seams.
namespace platform {}
