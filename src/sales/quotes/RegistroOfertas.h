#pragma once
// The customer-quotes area: the quote data module of every company.
void RegistrarOfertas();
