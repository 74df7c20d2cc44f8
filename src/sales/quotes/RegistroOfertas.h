#pragma once
// The customer-quotes area: the quote data module of every company, which the orders reach to
// put back the quote lines of deleted order lines.
void RegistrarOfertas();
