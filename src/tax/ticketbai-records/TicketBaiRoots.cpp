// Root functions of the TicketBAI bindings.

#include "tax/ticketbai-records/AnulaTicketBaiV12.h"
#include "tax/ticketbai-records/KontsultaTicketBAI.h"
#include "tax/ticketbai-records/TicketBaiResponse.h"
#include "tax/ticketbai-records/TicketBaiV12.h"
#include "tax/ticketbai-records/ZuzenduAlta.h"
#include "tax/ticketbai-records/ZuzenduAnula.h"

namespace ticketBaiV12
{
// The caller gets a bare root and must add every child itself, beginning with Cabecera.
TXMLTicketBai NewTicketBai()
{
    return xmlbind::NewRoot<TXMLTicketBai>("TicketBai", Namespace);
}
} // namespace ticketBaiV12

namespace AnulaTicketBaiV12
{
// The unqualified Namespace is the one of the enclosing C++ namespace, here
// "urn:ticketbai:anulacion". Moving the function out of its block would change or break that
// lookup.
TXMLAnulaTicketBai NewAnulaTicketBai()
{
    return xmlbind::NewRoot<TXMLAnulaTicketBai>("AnulaTicketBai", Namespace);
}
} // namespace AnulaTicketBaiV12

namespace ticketBaiResponse
{
// Tries the submission namespace first and the cancellation one only after a binding error.
TXMLTicketBaiResponse GetTicketBaiResponse(const xmlbind::DocumentPtr& doc)
{
    // The answer is known by its root element: a cancellation's may come in its own namespace.
    try {
        return xmlbind::GetRoot<TXMLTicketBaiResponse>(doc, "TicketBaiResponse", Namespace);
    } catch (const xmlbind::EXMLBindingError&) {
        // A failure of this second attempt is not caught here: it reaches the caller, and
        // EnviarZUZENDU turns it into an error built from the raw answer.
        return xmlbind::GetRoot<TXMLTicketBaiResponse>(doc, "TicketBaiResponse", NamespaceAnulacion);
    }
}
} // namespace ticketBaiResponse

namespace zuzenduAlta
{
// One root serves both actions, "Subsanar" and "Modificar"; the root name does not tell them
// apart.
TXMLSubsanacionModificacionTicketBAI NewSubsanacionModificacionTicketBAI()
{
    return xmlbind::NewRoot<TXMLSubsanacionModificacionTicketBAI>(
        "SubsanacionModificacionTicketBAI", Namespace);
}
} // namespace zuzenduAlta

namespace zuzenduAnula
{
TXMLSubsanacionAnulacionTicketBAI NewSubsanacionAnulacionTicketBAI()
{
    return xmlbind::NewRoot<TXMLSubsanacionAnulacionTicketBAI>("SubsanacionAnulacionTicketBAI",
                                                               Namespace);
}
} // namespace zuzenduAnula

namespace kontsulta
{
TXMLKontsultaTicketBAI NewKontsultaTicketBAI()
{
    return xmlbind::NewRoot<TXMLKontsultaTicketBAI>("KontsultaTicketBAI", Namespace);
}
} // namespace kontsulta

namespace kontsultaResponse
{
// Unlike GetTicketBaiResponse there is no second namespace to try, so a mismatch fails at once.
TXMLKontsultaTicketBAIResponse GetKontsultaTicketBAIResponse(const xmlbind::DocumentPtr& doc)
{
    return xmlbind::GetRoot<TXMLKontsultaTicketBAIResponse>(doc, "KontsultaTicketBAIResponse",
                                                            Namespace);
}
} // namespace kontsultaResponse
