#pragma once
// Registers the work-in-progress enquiry of an article (not on the menu: the article master and
// the sales order by article open it by its class name).
void RegistrarOperacionesCurso();
