#pragma once
// Registers the article master window with the class registry.
void RegistrarArticulos();
