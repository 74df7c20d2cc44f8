#pragma once

// Registers the general masters (analysis groups, contacts, standard texts, web users).
void RegistrarMaestrosGenerales();
