// Runs before main when a learning system launched the page as a cmi5 assignable unit (the
// address carries endpoint, fetch, actor, registration and activityId): fetches the session's
// token once, reads LMS.LaunchData from the state resource and the learner's preferences from
// the agent profile, asks whether this registration has passed already, and holds main
// until then. The token stays in this closure: it is put
// in the Authorization header of the state and statement calls, never logged and never
// written to the data folder. The game builds the statements (cmi5::Session) and posts them
// through Module.gsCmi5.post; the page going away sends "terminated" in a post that outlives
// it, the page being hidden sends what waits.
(function() {
  var query = new URLSearchParams(location.search);
  var names = ['endpoint', 'fetch', 'actor', 'registration', 'activityId'];
  var given = names.filter(function(n) { return query.has(n); });
  if (!given.length) return;
  var say = function(text) { console.error('grinder-safety: cmi5: ' + text); };
  if (given.length < names.length) {
    say('the launch lacks ' + names.filter(function(n) { return !query.has(n); }).join(', ') +
        '; playing without the learning system');
    return;
  }
  // The token goes only where the launch says, over https (plain http on this machine only).
  var checked = function(text, what) {
    var u;
    try { u = new URL(text, location.href); } catch (e) { throw new Error(what + ' is not an address'); }
    var loopback = u.hostname === '127.0.0.1' || u.hostname === 'localhost' || u.hostname === '[::1]';
    if (!(u.protocol === 'https:' || (u.protocol === 'http:' && loopback)))
      throw new Error(what + ' is neither https nor on this machine');
    if (u.username || u.password) throw new Error(what + ' carries credentials');
    return u;
  };
  var token = null, fetched = false, endpoint = null, returnUrl = null, timer = 0;
  var headers = function(extra) {
    var h = {'Authorization': 'Basic ' + token, 'X-Experience-API-Version': '1.0.3'};
    for (var k in extra || {}) h[k] = extra[k];
    return h;
  };
  var call = function(url, options) {
    options.credentials = 'omit';
    options.redirect = 'error';
    options.cache = 'no-store';
    return fetch(url, options);
  };

  var launch = function() {
    endpoint = checked(query.get('endpoint'), 'endpoint');
    if (!/\/$/.test(endpoint.pathname)) endpoint.pathname += '/';
    var fetchUrl = checked(query.get('fetch'), 'fetch');
    var actor;
    try { actor = JSON.parse(query.get('actor')); } catch (e) { throw new Error('actor is not JSON'); }
    var registration = query.get('registration'), activityId = query.get('activityId');
    var about = {activityId: activityId, agent: JSON.stringify(actor), registration: registration};
    var launchData = null, passedBefore = false, preferences = null;
    // The fetch address gives its token once; a second call is an error.
    if (fetched) throw new Error('the token was fetched already');
    fetched = true;
    return call(fetchUrl.href, {method: 'POST'}).then(function(answer) {
      return answer.json().catch(function() { return {}; }).then(function(body) {
        if (!answer.ok || typeof body['auth-token'] !== 'string' || !body['auth-token'])
          throw new Error('the fetch address gave no token (HTTP ' + answer.status +
                          (body['error-code'] ? ', error ' + body['error-code'] + ': ' +
                           body['error-text'] : '') + ')');
        token = body['auth-token'];
        var state = new URL('activities/state', endpoint);
        state.search = new URLSearchParams(Object.assign({stateId: 'LMS.LaunchData'}, about));
        return call(state.href, {method: 'GET', headers: headers()});
      });
    }).then(function(answer) {
      if (!answer.ok) throw new Error('LMS.LaunchData could not be read (HTTP ' + answer.status + ')');
      return answer.json();
    }).then(function(data) {
      launchData = data;
      if (typeof data.returnURL === 'string') {
        try { returnUrl = checked(data.returnURL, 'returnURL').href; } catch (e) { say(e.message); }
      }
      // The learner's language and sound, kept by the learning system.
      var profile = new URL('agents/profile', endpoint);
      profile.search = new URLSearchParams({agent: about.agent, profileId: 'cmi5LearnerPreferences'});
      return call(profile.href, {method: 'GET', headers: headers()}).then(function(answer) {
        if (answer.status === 404) return;
        if (!answer.ok) return say('the learner preferences could not be read (HTTP ' + answer.status + ')');
        return answer.json().then(function(j) { preferences = j; });
      }, function(e) {
        say('the learner preferences could not be read (' + e.message + ')');
      });
    }).then(function() {
      // Passed is once a registration: a later session of it does not send it again.
      var search = new URL('statements', endpoint);
      search.search = new URLSearchParams({agent: about.agent, registration: registration,
        activity: activityId, verb: 'http://adlnet.gov/expapi/verbs/passed', limit: '1'});
      return call(search.href, {method: 'GET', headers: headers()}).then(function(answer) {
        if (!answer.ok) return say('earlier statements could not be read (HTTP ' + answer.status + ')');
        return answer.json().then(function(j) { passedBefore = (j.statements || []).length > 0; });
      }, function(e) {
        say('earlier statements could not be read (' + e.message + ')');
      });
    }).then(function() {
      return {actor: actor, registration: registration, activityId: activityId,
              launchData: launchData, passedBefore: passedBefore, preferences: preferences};
    });
  };

  var cmi5 = Module.gsCmi5 = {
    launch: null,
    post: function(id, body, leaving) {
      var done = function(status) { if (Module._gs_cmi5_answered) Module._gs_cmi5_answered(id, status); };
      // Small posts outlive the page too (the browser bounds what it keeps alive at once).
      var keepalive = leaving || body.length < 32768;
      call(new URL('statements', endpoint).href, {method: 'POST', body: body, keepalive: keepalive,
        headers: headers({'Content-Type': 'application/json'})})
        .then(function(r) { done(r.status); }, function() { done(0); });
    },
    // "terminated" was taken after the run ended: back to the learning system.
    closed: function() {
      if (timer) clearInterval(timer);
      if (returnUrl) location.assign(returnUrl);
    },
    pollAfterEnd: function() {
      if (!timer) timer = setInterval(function() { if (Module._gs_cmi5_poll) Module._gs_cmi5_poll(); }, 1000);
    },
  };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function() {
    addRunDependency('gs-cmi5');
    Promise.resolve().then(launch).then(function(l) {
      cmi5.launch = JSON.stringify(l);
      console.log('grinder-safety: cmi5: launched in ' + (l.launchData.launchMode || '?') + ' mode');
    }, function(e) {
      say(e.message + '; playing without the learning system');
    }).then(function() { removeRunDependency('gs-cmi5'); });
  });
  window.addEventListener('pagehide', function() {
    if (Module._gs_cmi5_leave) Module._gs_cmi5_leave();
  });
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden' && Module._gs_cmi5_flush) Module._gs_cmi5_flush();
  });
})();
