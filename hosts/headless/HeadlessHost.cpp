// The headless host is being built; this file holds its pieces as they land.
namespace zorblent {}
