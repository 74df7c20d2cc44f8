#pragma once
// The shared dialogs' entry in the class registry: the windows of this folder that menus,
// buttons and other areas open by class name.

void RegistrarDialogos();
