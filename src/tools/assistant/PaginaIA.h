#pragma once
// The assistant's pages from their parts: the shipped template with its placeholders, and the
// body of the token-cost page.

#include "tools/assistant/PreguntaIA.h"

#include <QList>
#include <QString>

// The notice above the conversation.
QString AvisoRespuestasIA();

// The template with "{{WARNING_HTML}}" (the notice, when asked for), "{{BODY_HTML}}" and
// "{{MAIN_FONT}}" replaced in that order, then every h2 made an h3.
QString ApplyHtmlTemplate(const QString& Plantilla, const QString& Cuerpo, bool ConAviso, const QString& Fuente);

// What the questions of the session cost: the sums of all conversations, then each conversation
// from 1 to Conversaciones (also those without questions) with its questions and its total.
QString CuerpoCosteTokens(const QList<TTokenUsage>& Uso, int Conversaciones);

class TGeocodificadorIA;
// The maps step of a page: the address markers the geocoder has found as coordinate markers,
// then every coordinate marker as its map (after the statement markers).
QString AplicarMapas(const QString& Html, const TGeocodificadorIA& Geocodificador);
