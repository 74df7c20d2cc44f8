#pragma once
// Addresses of the Batuz LROE schemas. Every LROE namespace is the address under which the
// Bizkaia authority publishes its schema file; the bindings and the transport (which turns the
// default namespace of a request's root into the prefix "L") take the start of that address from
// here, so that a change of host is made in one place.

// Macros, so that each binding can spell its namespace as one literal at compile time.
#define TV_LROE_SCHEMA_HOST "www.batuz.eus"
#define TV_LROE_SCHEMA_ADDRESS "https://" TV_LROE_SCHEMA_HOST "/fitxategiak/batuz/LROE/esquemas/"

namespace lroe
{

// The authority's web host.
inline constexpr char SchemaHost[] = TV_LROE_SCHEMA_HOST;
// The start with which every LROE namespace address begins; the file name of the schema follows.
inline constexpr char SchemaAddress[] = TV_LROE_SCHEMA_ADDRESS;

} // namespace lroe
